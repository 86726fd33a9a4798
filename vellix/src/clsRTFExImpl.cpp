#include "clsRTFExImpl.h"

#include "VellixClasses.h"

namespace vellix {

clsRTFEx* NewRTFEx() { return new clsRTFExImpl(); }

std::string clsRTFExImpl::RTFEx(const std::string& strRTF, const std::string& strOptions) {
    (void)strRTF;
    (void)strOptions;
    if (ConversionStart) {
        ConversionStart();
    }
    if (ConversionComplete) {
        ConversionComplete();
    }
    return {};
}

} // namespace vellix
