/*
 * Creates the RTF converter and runs one conversion per RTFEx call, between the optional start and
 * completion callbacks.
 */
#include "clsRTFExImpl.h"

#include "RtfConversion.h"
#include "VellixClasses.h"

namespace vellix {

clsRTFEx* NewRTFEx() {
    return new clsRTFExImpl();
}

std::string clsRTFExImpl::RTFEx(const std::string& strRTF, const std::string& strOptions) {
    if (ConversionStart) {
        ConversionStart();
    }
    RtfConversion conversion(strOptions);
    // The line end chosen by the options is kept for strCR to report after the call.
    strCR_ = conversion.LineEnd();
    std::string result = conversion.Convert(strRTF);
    if (ConversionComplete) {
        ConversionComplete();
    }
    return result;
}

} // namespace vellix
