# The layers of the program import downward only. Run at every build (target
# parlavox_imports, which the program's code depends on), so an import that runs upward
# fails the build and names the file and the import.
#   cmake -DAPP_DIR=<app folder> -P CheckImports.cmake
#
# Layers, top to bottom: main.cpp; shell (the main window, its navigation and status bar,
# the tray, the splash, About); pages/<page>; the shared parts speech, editor and
# translation; host (PageHost); widgets; core (start-up, messages, errors, folders); then
# platform, corvel and vellix outside app/. Every folder of app/ is checked.

set(app_folders core host widgets translation speech editor pages shell)
string(REPLACE ";" "|" app_folder_pattern "${app_folders}")

# What each layer may import of app/: its own folder and the layers below it.
set(allowed_core "core/")
set(allowed_widgets "widgets/")
set(allowed_host "")
set(allowed_translation "core/;translation/")
set(allowed_editor "core/;widgets/;editor/")
set(allowed_speech "core/;widgets/;speech/")
set(allowed_page "core/;host/;widgets/;speech/;editor/;translation/")
set(allowed_shell "core/;host/;widgets/;speech/;editor/;translation/;pages/;shell/")

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${APP_DIR} ${APP_DIR}/*)
foreach(source ${sources})
    if(NOT source MATCHES "\\.(h|cpp)$" OR source MATCHES "^(tests|bench)/" OR
       source STREQUAL "main.cpp")
        continue()
    endif()
    if(source MATCHES "^pages/([^/]+)/")
        # A page imports its own folder, never another page or the window above it.
        set(allowed "${allowed_page};pages/${CMAKE_MATCH_1}/")
    elseif(source MATCHES "^([^/]+)/")
        set(layer "${CMAKE_MATCH_1}")
        if(NOT DEFINED allowed_${layer})
            string(APPEND violations "\n  app/${source} is in no layer (folder ${layer}/)")
            continue()
        endif()
        set(allowed "${allowed_${layer}}")
    else()
        string(APPEND violations "\n  app/${source} is in no layer")
        continue()
    endif()
    file(STRINGS ${APP_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        if(NOT line MATCHES "\"((${app_folder_pattern}|forms|dictionary|save)/[^\"]*)\"")
            continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        set(ok FALSE)
        foreach(prefix ${allowed})
            string(FIND "${target}" "${prefix}" at)
            if(at EQUAL 0)
                set(ok TRUE)
            endif()
        endforeach()
        if(NOT ok)
            string(APPEND violations "\n  app/${source} imports ${target}")
        endif()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Imports that run upward or across pages:${violations}")
endif()
