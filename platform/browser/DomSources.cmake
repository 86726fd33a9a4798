# The document model: Qt Core and libxml2 only, shared by the library and its fuzz target.
set(PLATFORM_HTML_DOM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/CharsetSniffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/DisplayHtml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/DomNodes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/FormControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/FormEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/HtmlDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/HtmlElement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/HtmlSerializer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/InnerText.cpp)
set(PLATFORM_HTML_DOM_INCLUDES
    ${CMAKE_CURRENT_LIST_DIR}/include
    ${CMAKE_CURRENT_LIST_DIR}/src)
