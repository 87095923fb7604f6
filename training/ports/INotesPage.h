#pragma once

// The notes page, on the panel object that opens it.
class INotesPage {
public:
    virtual ~INotesPage() = default;
    virtual void Construct(bool isShowImmediatly) = 0;
};
