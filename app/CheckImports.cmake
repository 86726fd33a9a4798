# The layers of the program import downward only. Run at every build (target
# parlavox_imports, which the program's code depends on), so an import that runs upward
# fails the build and names the file and the import.
#   cmake -DAPP_DIR=<app folder> -P CheckImports.cmake
#
# Layers, top to bottom: main.cpp; shell and forms (the main window, tray, splash, About);
# pages/<page>; the shared parts speech, editor, translation; host
# (PageHost); widgets; core; then platform, corvel and vellix outside app/.
# Enforced here for the layers already separated: host, widgets, translation, editor and
# each page.

set(app_folders core host widgets translation speech editor pages save shell forms)
string(REPLACE ";" "|" app_folder_pattern "${app_folders}")

# What each checked layer may import of app/.
set(allowed_host "")
set(allowed_widgets "widgets/")
set(allowed_translation "core/;translation/")
set(allowed_editor "core/;widgets/;editor/")
set(allowed_page "core/;host/;widgets/;speech/;editor/;translation/")

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${APP_DIR} ${APP_DIR}/host/* ${APP_DIR}/widgets/*
     ${APP_DIR}/translation/* ${APP_DIR}/editor/* ${APP_DIR}/pages/*)
foreach(source ${sources})
    if(NOT source MATCHES "\\.(h|cpp)$")
        continue()
    endif()
    if(source MATCHES "^host/")
        set(allowed "${allowed_host}")
    elseif(source MATCHES "^widgets/")
        set(allowed "${allowed_widgets}")
    elseif(source MATCHES "^translation/")
        set(allowed "${allowed_translation}")
    elseif(source MATCHES "^editor/")
        set(allowed "${allowed_editor}")
    elseif(source MATCHES "^pages/([^/]+)/")
        # A page imports its own folder, never another page or the window above it.
        set(allowed "${allowed_page};pages/${CMAKE_MATCH_1}/")
    endif()
    file(STRINGS ${APP_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        if(NOT line MATCHES "\"((${app_folder_pattern})/[^\"]*)\"")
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
