#pragma once

#include "vellix/VellixObject.h"

#include <cstdint>
#include <string>

namespace vellix {

class MessageSink;

// Plain text file to PDF 1.2 writer. Class identity {B6C7ACD3-271A-45D8-889D-47ED45330AFC},
// interface {1FCBFD26-A3B6-42CD-9238-D364F9822E5E}.
class clsPDF : public VellixObject {
public:
    static constexpr const char* ClassId = "{B6C7ACD3-271A-45D8-889D-47ED45330AFC}";
    static constexpr const char* InterfaceId = "{1FCBFD26-A3B6-42CD-9238-D364F9822E5E}";
    static constexpr const char* ProgId = "Vellix.clsPDF";

    // Writes Outputfile from the UTF-8 text in Filename. Returns false when it failed;
    // the reason has then been shown through the message sink, no partial output is left
    // and an earlier file of that name is kept.
    virtual bool
    ConvertToPDF(const std::string& Filename, const std::string& Outputfile,
                 const std::string& TextAuthor = {}, const std::string& TextCreator = {},
                 const std::string& TextKeywords = {}, const std::string& TextSubject = {},
                 const std::string& TextTitle = {}, const std::string& FontName = "Courier",
                 std::int16_t FontSize = 10, std::int16_t Rotation = 0, float Pwidth = 8.5F,
                 float Pheight = 11.0F) = 0;

    // Where message boxes go; without a sink they are printed to standard error.
    virtual void SetMessageSink(MessageSink* sink) = 0;

    // Fixes the creation date written into the document ("YYYYMMDDHHMMSS");
    // empty means the current local time.
    virtual void SetCreationDate(const std::string& yyyymmddhhmmss) = 0;
};

} // namespace vellix
