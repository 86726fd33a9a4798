#pragma once

#include "vellix/clsPDF.h"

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

private:
    MessageSink* sink_ = nullptr;
    std::string date_;
};

} // namespace vellix
