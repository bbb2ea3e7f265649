# The program for Windows: `cmake --install` puts the program in one folder
# with the Qt DLLs it loads and the MinGW runtime, as Windows programs are
# laid out; `cpack` builds the NSIS installer tamsel-saver-setup.exe of that
# folder, with a Start-menu entry and an uninstaller.

install(TARGETS tamsel-saver RUNTIME DESTINATION .)

# Qt's deployment tool is not built when Qt is cross-built, so the DLLs are
# a listed set: the modules the program links and the platform plugin Qt
# loads from platforms/ beside the program. QPdfWriter is part of Gui, and
# the Fusion style is built into Widgets, so no style or print plugin.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)

# The program itself links the C++ runtime statically, but Qt's DLLs were
# built against MinGW's shared one.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW runtime ${dll} was not found beside ${CMAKE_CXX_COMPILER}")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "Tamsel Saver Calculator")
set(CPACK_PACKAGE_VENDOR "The Tamsel Saver Calculator developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for a work-based retirement savings scheme")
set(CPACK_PACKAGE_FILE_NAME tamsel-saver-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tamsel Saver Calculator")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tamsel Saver Calculator")
# The Start-menu entry: the program and the name it shows.
set(CPACK_PACKAGE_EXECUTABLES tamsel-saver "Tamsel Saver Calculator")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# Also the installer's title and the Start-menu folder.
set(CPACK_NSIS_DISPLAY_NAME "Tamsel Saver Calculator")
set(CPACK_NSIS_INSTALLED_ICON_NAME tamsel-saver.exe)
# A 64-bit program goes into the 64-bit Program Files, by a 64-bit
# installer: NSIS makes 32-bit ones unless told (the line goes into the
# script ahead of its pages and sections), and a 64-bit Windows or Wine
# then needs no 32-bit support to run it.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "  Target amd64-unicode")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
