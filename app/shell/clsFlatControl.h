#pragma once

class QWidget;

// Window-style utility: a sunken box becomes a flat one with a thin static edge.
class clsFlatControl {
public:
    void FlatBorder(QWidget* window) const;
};
