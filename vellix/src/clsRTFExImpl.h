/*
 * Concrete clsRTFEx made by NewRTFEx, holding the line end of the last conversion and two flags
 * set and read through their accessors.
 */
#pragma once

#include "vellix/clsRTFEx.h"

namespace vellix {

class clsRTFExImpl final : public clsRTFEx {
public:
    const char* ClassName() const override { return "clsRTFEx"; }
    std::string RTFEx(const std::string& strRTF, const std::string& strOptions = {}) override;
    // Empty until RTFEx has run, then the line end taken from the latest options.
    std::string strCR() const override { return strCR_; }
    bool gDebug() const override { return gDebug_; }
    void setGDebug(bool value) override { gDebug_ = value; }
    bool gStep() const override { return gStep_; }
    void setGStep(bool value) override { gStep_ = value; }

private:
    std::string strCR_;
    bool gDebug_ = false;
    bool gStep_ = false;
};

} // namespace vellix
