/*
 * Turns lifecycle callbacks into text entries that tests can compare, and lets a test set the
 * component's execution order or make its Update fail.
 */
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

// Writes "label:Step" for each lifecycle step into a shared journal.
class Recorder : public engine::Component {
public:
    // The journal is borrowed and must outlive the component. Tests declare it before the driver,
    // so it is destroyed after it and late callbacks still have somewhere to write.
    Recorder(std::vector<std::string>* journal, std::string label)
        : _journal(journal), _label(std::move(label))
    {}

    bool throwInUpdate{false};
    int order{0};
    int ExecutionOrder() const override { return order; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        // Noted before the throw, so a failing update still shows in the journal.
        Note("Update");
        if (throwInUpdate)
            throw std::runtime_error("boom in " + _label);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* step) { _journal->push_back(_label + ":" + step); }

    std::vector<std::string>* _journal;
    std::string _label;
};
