#pragma once

#include <QString>

// File-system helpers the program names.
class clsFS {
public:
    // Makes one folder; one that exists already, or cannot be made, is not an error.
    void CreateDir(const QString& path) const;
};
