# Every window below the shell in one library (windows reach each other through their global
# pointers), the program's shell on top of it, the program itself and its program folder.
file(GLOB_RECURSE window_srcs CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/*/windows/*.cpp ${PROJECT_SOURCE_DIR}/*/windows/*.h)
file(GLOB form_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/forms/*.ui)
file(GLOB form_qrc CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/forms/*.qrc)
add_library(vantoro_windows STATIC ${window_srcs} ${form_files} ${form_qrc})
set_target_properties(vantoro_windows PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/forms)
# A window inherits its form, so the generated form headers are part of its interface.
target_include_directories(vantoro_windows PUBLIC ${PROJECT_SOURCE_DIR}
  ${CMAKE_CURRENT_BINARY_DIR}/vantoro_windows_autogen/include)
target_link_libraries(vantoro_windows PUBLIC
  vantoro_platform_gui vantoro_core vantoro_output
  vantoro_picture_editor vantoro_segment_editor vantoro_show_editor vantoro_live_play vantoro_converters
  Qt6::Widgets JPEG::JPEG PkgConfig::FREETYPE PkgConfig::FONTCONFIG)

# The shell: creation of every window in its order, splash, main window, About box, help.
file(GLOB app_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h)
list(FILTER app_srcs EXCLUDE REGEX "/app/main\\.cpp$")
add_library(vantoro_app STATIC ${app_srcs})
set_target_properties(vantoro_app PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/forms)
target_include_directories(vantoro_app PUBLIC ${PROJECT_SOURCE_DIR}
  ${CMAKE_CURRENT_BINARY_DIR}/vantoro_app_autogen/include)
target_link_libraries(vantoro_app PUBLIC vantoro_windows)

# The program and its folder: executable, default settings file and the empty library folders.
set(VANTORO_PROGRAM_DIR ${CMAKE_BINARY_DIR}/Vantoro)
add_executable(vantoro ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(vantoro PRIVATE vantoro_app)
add_dependencies(vantoro write_default_ini)
set_target_properties(vantoro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORO_PROGRAM_DIR})
add_custom_command(TARGET vantoro POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DPROGRAM_DIR=${VANTORO_PROGRAM_DIR}
          -DWRITE_DEFAULT_INI=$<TARGET_FILE:write_default_ini>
          -P ${PROJECT_SOURCE_DIR}/cmake/LayOutProgramFolder.cmake
  VERBATIM)
