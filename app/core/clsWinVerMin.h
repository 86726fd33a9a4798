#pragma once

// Which desktop features the system offers, in the program's version terms.
class clsWinVerMin {
public:
    // The platform, as the program asks for it: identifier 2 (NT), major and minor version.
    // This desktop has every feature the program tests for, so it answers like a recent
    // NT system.
    struct Version {
        int platformId = 2;
        int major = 6;
        int minor = 1;
    };

    clsWinVerMin() = default;
    explicit clsWinVerMin(Version version) : version_(version) {}

    // Balloon tips below a field exist: NT, major 5 or more and minor 1 or more (so 5.1,
    // 5.2 and 6.1 count and 6.0 does not).
    bool IsWinXPPlus() const;
    // NT with major version 6 or more.
    bool IsWinVistaPlus() const;

private:
    Version version_;
};
