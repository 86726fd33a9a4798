#pragma once

#include "vellix/clsPDF.h"

#include <cstddef>

namespace vellix {

class clsPDFImpl final : public clsPDF {
public:
    const char* ClassName() const override { return "clsPDF"; }
    bool ConvertToPDF(const std::string& Filename, const std::string& Outputfile,
                      const std::string& TextAuthor, const std::string& TextCreator,
                      const std::string& TextKeywords, const std::string& TextSubject,
                      const std::string& TextTitle, const std::string& FontName,
                      std::int16_t FontSize, std::int16_t Rotation, float Pwidth,
                      float Pheight) override;
    void SetMessageSink(MessageSink* sink) override { sink_ = sink; }
    void SetCreationDate(const std::string& yyyymmddhhmmss) override { date_ = yyyymmddhhmmss; }

    // Size of the window lines are read through; smaller values let tests reach the
    // handling of lines longer than the window with small inputs.
    void SetReadWindow(std::size_t bytes) { readWindow_ = bytes; }

private:
    void Show(const std::string& message);

    MessageSink* sink_ = nullptr;
    std::string date_;
    std::size_t readWindow_ = std::size_t{1} << 20;
};

} // namespace vellix
