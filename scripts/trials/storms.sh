#!/usr/bin/env bash
# Sign-in and sign-out storms. Through the fault proxy:
#  - each failing sign-in (refused, malformed, HTML, empty or token-less code-exchange answers, a
#    failing user information, a wrong client secret) for 20 s of a first start: how often the
#    sign-in page showed (a storm shows it several times a second; the back-off 1, 2, 4, 8 s
#    allows 5) and whether the screen says why;
#  - malformed badges, tasks and performance answers for 10 s after Main: how many sign-outs
#    (sign-in pages shown after the first);
#  - a refused refresh token in a data folder that cannot be written (root: the immutable flag):
#    how many renewals in 5 s (a storm: 14 a second);
#  - for 15 s of a first start, a medium refused 401 (the programme image and the splash image the
#    profile answer names, a badge picture, an address the devserver does not know), the profile itself refused 401, and
#    a profile answer that cannot be read: the token posts, sign-in pages and profile requests, the
#    most requests in one second from 3 s after the first profile request (a storm: 7-19), and
#    what the screen shows at the end (a medium or an unreadable profile: the retry popup).
# Usage: scripts/trials/storms.sh [BUILD_DIR]
source "$(dirname "$0")/common.sh"
storms=0
start_devserver

signin_case() { # NAME RULES [SECRET]
  start_proxy "$2"
  write_config "$work/config.json" "$proxy_port" "${3:-}"
  rm -rf "$work/data" "$work/data.prefs.json"
  run_app 'wait-until text "Sign-in failed" 10\nwait 20\nscreen\nquit\n' "$work/config.json" "$work/data"
  local pages exchanges said=no
  pages=$(count "$work/proxy.log" GET /authorize)
  exchanges=$(count "$work/proxy.log" POST /oauth/token)
  grep -q "Sign-in failed" "$work/app.log" && said=yes
  printf '  %-28s sign-in page %2d times, %2d code exchanges in ~20 s; reason shown: %s\n' "$1" "$pages" "$exchanges" "$said"
  if [ "$pages" -gt 6 ] || [ "$said" != yes ]; then storms=$(( storms + 1 )); fi
  stop_pid "$proxy_pid"
}

echo "failing sign-ins:"
signin_case "refused exchange" '[{"method":"POST","path":"/oauth/token","status":400,"body":"{\"error\":\"invalid_grant\"}"}]'
signin_case "malformed answer" '[{"method":"POST","path":"/oauth/token","status":200,"body":"{\"access_token\":"}]'
signin_case "HTML answer" '[{"method":"POST","path":"/oauth/token","status":200,"body":"<html><body>Sign in</body></html>","contentType":"text/html"}]'
signin_case "empty answer" '[{"method":"POST","path":"/oauth/token","status":200,"body":""}]'
signin_case "token-less answer" '[{"method":"POST","path":"/oauth/token","status":200,"body":"{\"token_type\":\"Bearer\"}"}]'
signin_case "failing user information" '[{"method":"GET","path":"/userinfo","status":500,"body":"busy"}]'
signin_case "wrong client secret" '[]' "not-the-client-secret"

answer_case() { # NAME PATH BODY
  start_proxy "[{\"method\":\"GET\",\"path\":\"$2\",\"status\":200,\"body\":\"$3\"}]"
  write_config "$work/config.json" "$proxy_port"
  rm -rf "$work/data" "$work/data.prefs.json"
  run_app 'wait-until scene Main 60\nwait 10\nscreen\nquit\n' "$work/config.json" "$work/data"
  local pages asked retry=no
  pages=$(count "$work/proxy.log" GET /authorize)
  asked=$(count "$work/proxy.log" GET "$2")
  grep -q "The download failed. Please retry." "$work/app.log" && retry=yes
  printf '  %-28s sign-outs %d, asked %d times in ~10 s; retry offered: %s\n' "$1" $(( pages - 1 )) "$asked" "$retry"
  if [ "$pages" -ne 1 ]; then storms=$(( storms + 1 )); fi
  stop_pid "$proxy_pid"
}

echo "malformed answers:"
answer_case "badges" /v3/Badges/User "<html>unavailable</html>"
answer_case "tasks" /v4/User/dev-trainee/Tasks "[{\\\"TaskId\\\": }]"
answer_case "performance" /v4/Performances/UserPerformances "{\\\"OverallScore\\\":"

echo "a refused refresh token in a data folder that cannot be written:"
start_proxy '[]'
write_config "$work/config.json" "$proxy_port"
rm -rf "$work/data" "$work/data.prefs.json"
mkdir -p "$work/data"
printf '{"AccessToken":"old-access","RefreshToken":"dead-refresh-token","RegionCode":"en"}' >"$work/data/login.txt"
chmod 600 "$work/data/login.txt"
chmod 500 "$work/data"
if [ "$(id -u)" -eq 0 ]; then chattr +i "$work/data" 2>/dev/null || true; fi
if touch "$work/data/.probe" 2>/dev/null; then
  rm -f "$work/data/.probe"
  echo "  skipped: this machine cannot make a folder unwritable"
else
  run_app 'wait 5\nscreen\nquit\n' "$work/config.json" "$work/data"
  renewals=$(count "$work/proxy.log" POST /oauth/token)
  said=no
  grep -q "the token file cannot be removed" "$work/app.log" && said=yes
  left=$(wc -c <"$work/data/login.txt")
  printf '  %d renewal(s) in ~5 s, %d sign-in pages; error shown: %s; token file now %d bytes\n' \
    "$renewals" "$(count "$work/proxy.log" GET /authorize)" "$said" "$left"
  if [ "$renewals" -gt 1 ] || [ "$said" != yes ]; then storms=$(( storms + 1 )); fi
fi
chattr -i "$work/data" 2>/dev/null || true
chmod 700 "$work/data"
stop_pid "$proxy_pid"

profile_case() { # NAME RULES MOST_RENEWALS SCREEN
  start_proxy "$2"
  write_config "$work/config.json" "$proxy_port"
  rm -rf "$work/data" "$work/data.prefs.json"
  run_app 'wait 15\nscreen\nquit\n' "$work/config.json" "$work/data"
  local tokens pages profiles peak shown
  tokens=$(count "$work/proxy.log" POST /oauth/token)
  pages=$(count "$work/proxy.log" GET /authorize)
  profiles=$(count "$work/proxy.log" GET /v3/Users/UserInfo)
  peak=$(peak_rate "$work/proxy.log" 3)
  shown=$(last_screen "$work/app.log")
  printf '  %-26s %2d token posts, %d sign-in pages, profile asked %2d times, at most %2d requests a second; screen: %s\n' \
    "$1" "$tokens" "$pages" "$profiles" "$peak" "$shown"
  if [ "$tokens" -gt "$3" ] || [ "$pages" -ne 1 ] || [ "$peak" -gt 3 ] || { [ -n "$4" ] && [ "$shown" != "$4" ]; }; then
    storms=$(( storms + 1 ))
  fi
  [ "$app_rc" -eq 0 ] || { echo "  the app ended with $app_rc"; storms=$(( storms + 1 )); }
  stop_pid "$proxy_pid"
}

echo "refused media and profiles, 15 s of a first start:"
# The code exchange is the one token post of a start; a refused profile renews at most every few
# seconds, backing off (2, 4, 8 s: 4 renewals in 15 s).
profile_case "programme image 401" '[{"method":"GET","path":"/sp/prog1/h1/programme.png","status":401,"body":"Unauthorized"}]' 1 retry
profile_case "splash image 401" '[{"method":"GET","path":"/sp/splash/h4/welcome.jpg","status":401,"body":"Unauthorized"}]' 1 retry
profile_case "badge picture 401" '[{"method":"GET","path":"/sp/pbadge1/h50/opener.png","status":401,"body":"Unauthorized"}]' 1 retry
profile_case "medium the server lacks" '[{"method":"GET","path":"/sp/prog1/h1/programme.png","upstreamPath":"/sp/gone/h0/missing.png"}]' 1 retry
profile_case "profile 401" '[{"method":"GET","path":"/v3/Users/UserInfo","status":401,"body":"{\"message\":\"Authorization has been denied for this request.\"}"}]' 5 ""
profile_case "unreadable profile" '[{"method":"GET","path":"/v3/Users/UserInfo","status":200,"body":"{\"UserProfile\": {\"Company\": "}]' 1 retry
profile_case "empty profile" '[{"method":"GET","path":"/v3/Users/UserInfo","status":200,"body":""}]' 1 retry

echo "storms: $storms"
[ "$storms" -eq 0 ]
