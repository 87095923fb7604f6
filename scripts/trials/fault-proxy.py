#!/usr/bin/env python3
"""A fault proxy between voxla and voxla-devserver, for the trials.

Forwards every request to the upstream server and applies the first rule that matches it (by
method and exact path, or path prefix). Text answers have the upstream's host:port rewritten to the
proxy's, so that media and archive addresses named in answers come through the proxy too.

Usage: fault-proxy.py PORT UPSTREAM_PORT RULES.json LOG

A rule: {"method": "POST", "path": "/oauth/token"} or {"prefix": "/sp/"}, then any of
  "status": 200, "body": "...", "contentType": "text/html"  answer this instead of the upstream
  "bodyFile": "PATH"     with "status": answer the bytes of this file as the body
  "cutAfter": N          send N bytes of the body, then close the connection
  "reset": true          close the connection before answering
  "stallSeconds": S      wait S seconds before answering
  "ignoreRange": true    drop the request's Range and If-Range (a server that ignores them)
  "etag": "X"            answer with this ETag instead of the upstream's
  "flipByte": N          flip the bits of body byte N
  "otherVersion": true   answer a ranged request (206) with other bytes of the same length under
                         the upstream's validators: another version of the file behind one ETag
  "rate": B              send the body at B bytes a second (a slow network)
  "upstreamPath": "/P"   ask the upstream for this path instead (an address it does not know)
  "dropAnswer": true     forward the request, then close the connection instead of answering:
                         the upstream took it, its answer is lost on the way
  "padTo": N             a JSON object answer of the upstream with a "pad" text member added, so
                         that it is N bytes (an answer at its size cap that still reads)
  "times": K             apply to the first K matching requests only (default: all)
One JSON line per request goes to LOG: method, path, the rule applied and the Range asked for (no
other header, never a body).
"""
import http.client
import http.server
import json
import socket
import sys
import threading
import time

PORT, UPSTREAM = int(sys.argv[1]), int(sys.argv[2])
RULES = json.load(open(sys.argv[3]))
LOG = open(sys.argv[4], "a", buffering=1)
LOCK = threading.Lock()
HOP = {"connection", "keep-alive", "transfer-encoding", "content-length", "proxy-connection"}


def take_rule(method, path):
    with LOCK:
        for index, rule in enumerate(RULES):
            if rule.get("method", method) != method:
                continue
            if "path" in rule and rule["path"] != path:
                continue
            if "prefix" in rule and not path.startswith(rule["prefix"]):
                continue
            times = rule.get("times", -1)
            if times == 0:
                continue
            if times > 0:
                rule["times"] = times - 1
            return index, rule
    return None, {}


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reset(self):
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        self.close_connection = True

    def handle_any(self):
        path = self.path.split("?", 1)[0]
        index, rule = take_rule(self.command, path)
        LOG.write(json.dumps({"t": time.time(), "method": self.command, "path": path, "rule": index,
                              "range": self.headers.get("Range")}) + "\n")
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if rule.get("stallSeconds"):
            time.sleep(rule["stallSeconds"])
        if rule.get("reset"):
            self.reset()
            return
        if "status" in rule:
            status, headers = rule["status"], [("Content-Type", rule.get("contentType", "application/json"))]
            data = open(rule["bodyFile"], "rb").read() if "bodyFile" in rule else rule.get("body", "").encode()
        else:
            headers_out = {k: v for k, v in self.headers.items() if k.lower() not in HOP}
            if rule.get("ignoreRange"):
                headers_out = {k: v for k, v in headers_out.items() if k.lower() not in ("range", "if-range")}
            upstream = http.client.HTTPConnection("127.0.0.1", UPSTREAM, timeout=120)
            target = rule.get("upstreamPath", self.path)
            upstream.request(self.command, target, body=body or None, headers=headers_out)
            answer = upstream.getresponse()
            status, data = answer.status, answer.read()
            headers = [(k, v) for k, v in answer.getheaders() if k.lower() not in HOP]
            upstream.close()
            if rule.get("dropAnswer"):
                self.reset()
                return
            kind = answer.getheader("Content-Type", "")
            if kind.startswith(("application/json", "text/")):
                data = data.replace(b"127.0.0.1:%d" % UPSTREAM, b"127.0.0.1:%d" % PORT)
                headers = [(k, v.replace("127.0.0.1:%d" % UPSTREAM, "127.0.0.1:%d" % PORT)) for k, v in headers]
        if "padTo" in rule and data.lstrip().startswith(b"{"):
            head = data.rstrip()[:-1].rstrip()
            glue = b', "pad": "' if not head.endswith(b"{") else b'"pad": "'
            data = head + glue + b"x" * max(0, rule["padTo"] - len(head) - len(glue) - 2) + b'"}'
        if "etag" in rule:
            headers = [(k, v) for k, v in headers if k.lower() != "etag"] + [("ETag", rule["etag"])]
        if rule.get("otherVersion") and status == 206:
            data = bytes(b ^ 0x5A for b in data)
        if "flipByte" in rule and rule["flipByte"] < len(data):
            at = rule["flipByte"]
            data = data[:at] + bytes([data[at] ^ 0xFF]) + data[at + 1:]
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        cut = "cutAfter" in rule
        if cut:
            data = data[: rule["cutAfter"]]
        try:
            if "rate" in rule:
                step = 16384
                for at in range(0, len(data), step):
                    self.wfile.write(data[at : at + step])
                    self.wfile.flush()
                    time.sleep(step / rule["rate"])
            else:
                self.wfile.write(data)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            cut = True  # the client went (killed)
        if cut:
            self.close_connection = True

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


http.server.ThreadingHTTPServer.daemon_threads = True
http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Proxy).serve_forever()
