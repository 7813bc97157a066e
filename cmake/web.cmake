# The browser build (through scripts/web): the game alone, no simulator, no tools, no tests, compiled
# by Debian's emscripten against SDL2 and its libraries built for WebAssembly by scripts/web-libs.
#
#   CARTLINE_WEB_LIBS   the folder scripts/web-libs printed (include/ and lib/ of the static libraries)
#   CARTLINE_WEB_DATA   the staged files the game reads: assets/ and generated/ (packed into the .data)
set(CARTLINE_WEB_LIBS "" CACHE PATH "Static WebAssembly libraries from scripts/web-libs")
set(CARTLINE_WEB_DATA "" CACHE PATH "The staged data folders of the web build")
if(NOT CARTLINE_WEB_LIBS OR NOT CARTLINE_WEB_DATA)
  message(FATAL_ERROR "the web build is made by scripts/web (CARTLINE_WEB_LIBS and CARTLINE_WEB_DATA)")
endif()

# The header-only libraries come from the machine's own packages, one folder each, never the whole
# /usr/include, whose C library headers are not emscripten's.
set(web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir boost nlohmann spdlog fmt CLI)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

# The game's sources: everything but the desktop's entry point, the simulator and the designer's tools.
file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER web_sources EXCLUDE REGEX "/src/app/(main|cli|simulate|sim_bot|economy_tool|path_tool)\\.cpp$")
add_executable(cartline ${web_sources})
set_target_properties(cartline PROPERTIES OUTPUT_NAME cartline SUFFIX .js)
target_include_directories(cartline PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(cartline SYSTEM PRIVATE ${web_headers} ${CARTLINE_WEB_LIBS}/include
                                                   ${CARTLINE_WEB_LIBS}/include/SDL2)
target_compile_definitions(cartline PRIVATE FMT_HEADER_ONLY CARTLINE_ASSETS_DIR="/assets"
                                            CARTLINE_GENERATED_ASSETS_DIR="/generated")
# Saves and templates throw on damaged input and the game catches it: exceptions stay on.
set(web_common -fexceptions -O2)
target_compile_options(cartline PRIVATE -Wall -Wextra ${web_common})
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_libraries(cartline PRIVATE
  ${CARTLINE_WEB_LIBS}/lib/libSDL2_mixer.a ${CARTLINE_WEB_LIBS}/lib/libSDL2_image.a
  ${CARTLINE_WEB_LIBS}/lib/libSDL2_ttf.a ${CARTLINE_WEB_LIBS}/lib/libfreetype.a
  ${CARTLINE_WEB_LIBS}/lib/libpng16.a ${CARTLINE_WEB_LIBS}/lib/libz.a ${CARTLINE_WEB_LIBS}/lib/libSDL2.a)
target_link_options(cartline PRIVATE ${web_common}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFORCE_FILESYSTEM=1 -lidbfs.js -lGL
  # The page starts the game once the save folder is loaded from IndexedDB and the lock is held.
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_cartline_state\",\"_cartline_playing\",\"_cartline_export\",\"_cartline_import\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]"
  # SDL 2.26 calls these from its audio start-up; this emscripten leaves them out unless asked (read
  # from a file, since a "$" does not survive the makefile's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
  -sENVIRONMENT=web
  "SHELL:--preload-file ${CARTLINE_WEB_DATA}/assets@/assets"
  "SHELL:--preload-file ${CARTLINE_WEB_DATA}/generated@/generated")
# The data package is made at link time: new staged data links again.
set_property(TARGET cartline APPEND PROPERTY LINK_DEPENDS ${CARTLINE_WEB_DATA}/.stamp)
