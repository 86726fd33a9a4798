#pragma once

class Form1;

// The main window's layout engine: the page area and navigation pane follow the window,
// and each page container that changes size lays out its own controls. Every length is
// in twips; every step goes on after a failing one.
class clsResize {
public:
    explicit clsResize(Form1& form) : form_(form) {}

    // Sizes of the frames and page containers; runs a page's layout when its size changed.
    void ResizeFrames();

    void Pic5Resize(); // Translator
    void Pic3Resize(); // Dictionary
    void Pic1Resize(); // Reader
    void Pic4Resize(); // Editor
    void Pic7Resize(); // Save
    void Pic6Resize(); // Options

    // The window's outer size as the layout rules count it.
    int WindowWidth() const;
    int WindowHeight() const;

private:
    void RunPageLayout(int container);

    Form1& form_;
};
