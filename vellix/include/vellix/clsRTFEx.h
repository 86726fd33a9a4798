#pragma once

#include "vellix/VellixObject.h"

#include <functional>
#include <string>

namespace vellix {

// RTF to HTML fragment converter. Class identity {0BE9639F-812A-44E8-B3D1-C362F2887D22},
// interface {D37E6D9F-555F-48BA-AFBA-B3CB473A0EE8}, events {3358A5F6-8871-41DB-A99C-D91ED5425C40}.
class clsRTFEx : public VellixObject {
public:
    static constexpr const char* ClassId = "{0BE9639F-812A-44E8-B3D1-C362F2887D22}";
    static constexpr const char* InterfaceId = "{D37E6D9F-555F-48BA-AFBA-B3CB473A0EE8}";
    static constexpr const char* EventsId = "{3358A5F6-8871-41DB-A99C-D91ED5425C40}";
    static constexpr const char* ProgId = "Vellix.clsRTFEx";

    // Converts a whole RTF document into an HTML fragment (no page head, no body tags).
    virtual std::string RTFEx(const std::string& strRTF, const std::string& strOptions = {}) = 0;

    virtual std::string strCR() const = 0;
    virtual bool gDebug() const = 0;
    virtual void setGDebug(bool value) = 0;
    virtual bool gStep() const = 0;
    virtual void setGStep(bool value) = 0;

    // Events a host can subscribe to.
    std::function<void()> ConversionStart;
    std::function<void()> ConversionComplete;
};

} // namespace vellix
