#pragma once

// Constructors of the library's classes, for the factory.

namespace vellix {
class clsRTFEx;
class clsPDF;

clsRTFEx* NewRTFEx();
clsPDF* NewPDF();
} // namespace vellix
