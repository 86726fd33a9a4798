# Where `cmake --install` puts things (GNUInstallDirs), and the run path of installed files.
#
# The program folder is <prefix>/lib/parlavox, never a multiarch folder: the program finds
# its data tree beside itself and the service at <program folder>/../../bin.
include(GNUInstallDirs)
set(PARLAVOX_PROGRAM_DIR lib/parlavox)

# parlavox_install_runpath(TARGET INSTALL_FOLDER)
# Installed files carry no run path into the build tree. Where the shared libraries go to a
# folder the loader does not search (a private prefix), the target finds them relative to
# itself ($ORIGIN); in a system folder it needs nothing.
function(parlavox_install_runpath target folder)
    list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" system)
    if(system EQUAL -1)
        file(RELATIVE_PATH rel "${CMAKE_INSTALL_PREFIX}/${folder}" "${CMAKE_INSTALL_FULL_LIBDIR}")
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
    endif()
endfunction()

# parlavox_install_library(TARGET PACKAGE VERSION)
# A public shared library: its headers (every .h of include/<lowercase name>/), the target
# exported as PACKAGE::PACKAGE, the CMake package files with a version file, and a
# pkg-config file from cmake/<lowercase name>.pc.in.
function(parlavox_install_library target package version)
    string(TOLOWER ${package} lower)
    # Consumers of the installed copy find the headers under <prefix>/include.
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
        EXPORT_NAME ${package})
    install(TARGETS ${target} EXPORT ${package}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(DIRECTORY include/${lower}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${lower}
        FILES_MATCHING PATTERN "*.h")

    set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
    install(EXPORT ${package}Targets NAMESPACE ${package}:: DESTINATION ${cmake_dir})
    include(CMakePackageConfigHelpers)
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/${package}Config.cmake.in
        ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake INSTALL_DESTINATION ${cmake_dir})
    write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
        VERSION ${version} COMPATIBILITY SameMajorVersion)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake
                  ${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
            DESTINATION ${cmake_dir})

    # The .pc file is written at install time, so it names the prefix actually installed to
    # (`cmake --install --prefix` included).
    set(PC_PREFIX "@PC_PREFIX@")
    set(PC_VERSION ${version})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${lower}.pc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${lower}.pc.in @ONLY)
    install(CODE "
        set(PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
        configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/${lower}.pc.in\"
                       \"${CMAKE_CURRENT_BINARY_DIR}/${lower}.pc\" @ONLY)")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${lower}.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
