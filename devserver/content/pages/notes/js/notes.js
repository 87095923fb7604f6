// The notes page: the app gives it the trainee's notes (or nothing, when it shows one note over a
// list of its own) and the note it asks for; the page talks back through the "voxla" scheme.
window.Voxla = {
  send: function (path, data) {
    var url = "voxla://" + path;
    if (data !== undefined)
      url += "?data=" + encodeURIComponent(JSON.stringify(data));
    window.location.href = url;
  }
};

function show(html) {
  document.getElementById("notes").hidden = true;
  document.getElementById("note").hidden = false;
  document.getElementById("note-body").textContent = html;
}

window.Kivra = {
  Notes: function (notes) {
    var list = document.getElementById("notes");
    list.textContent = "";
    if (!notes)
      return;
    var add = function (kind, note, path, data) {
      var row = document.createElement("div");
      row.className = "note";
      row.textContent = kind + ": " + note.Name;
      row.onclick = function () { Voxla.send(path, data); };
      list.appendChild(row);
    };
    (notes.Meetings || []).forEach(function (n) { add("Meeting", n, "meeting", {taskId: n.TaskId, userMissionDataId: n.UserMissionDataId}); });
    (notes.Reviews || []).forEach(function (n) { add("Review", n, "review", {userMissionDataId: n.UserMissionDataId}); });
    (notes.Actions || []).forEach(function (n) { add("Action plan", n, "action", {userMissionDataId: n.UserMissionDataId}); });
    (notes.Survey || []).forEach(function (n) { add("Survey", n, "survey", {taskId: n.TaskId, userMissionDataId: n.UserMissionDataId, tag: n.Tag}); });
  },
  Reviews: function (review) { show(JSON.stringify(review.missionData)); },
  ReviewsKivra: function (review) { show(JSON.stringify(review.missionData)); },
  ActionPlans: function (plan) { show(JSON.stringify(plan)); },
  ActionPlansKivra: function (plan) { show(JSON.stringify(plan)); },
  Surveys: function (results) { show(JSON.stringify(results)); },
  SurveysKivra: function (results) { show(JSON.stringify(results)); }
};
window.I18n = { setLang: function (code) { document.documentElement.lang = code; } };
window.Indicator = { done: function () {} };
