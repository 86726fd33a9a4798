#include "clsPDFImpl.h"

#include "VellixClasses.h"

namespace vellix {

clsPDF* NewPDF() { return new clsPDFImpl(); }

bool clsPDFImpl::ConvertToPDF(const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&, std::int16_t, std::int16_t,
                              float, float) {
    return false;
}

} // namespace vellix
