# The libraries of the browser build: the ones ./web.sh built from Debian's sources into
# SKYSHIFT_WEB_DEPS, under the names the desktop build finds them by.
set(SKYSHIFT_WEB_DEPS "$ENV{SKYSHIFT_WEB_DEPS}" CACHE PATH
    "Where ./web.sh installed the libraries built for the browser")
if(DEFINED ENV{SKYSHIFT_WEB_DEPS})
  set(SKYSHIFT_WEB_DEPS "$ENV{SKYSHIFT_WEB_DEPS}" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${SKYSHIFT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries built for the browser in '${SKYSHIFT_WEB_DEPS}': build with ./web.sh")
endif()

# The header-only libraries come from the system, each through a link of its own: the system's
# include folder itself would put the desktop's C library before the browser's.
set(SKYSHIFT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
foreach(header nlohmann glm stb)
  file(MAKE_DIRECTORY ${SKYSHIFT_HOST_HEADERS})
  file(CREATE_LINK /usr/include/${header} ${SKYSHIFT_HOST_HEADERS}/${header} SYMBOLIC)
endforeach()
add_library(Threads::Threads INTERFACE IMPORTED)

function(skyshift_web_library name)
  cmake_parse_arguments(lib "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  list(TRANSFORM lib_LIBS PREPEND ${SKYSHIFT_WEB_DEPS}/lib/)
  target_link_libraries(${name} INTERFACE ${lib_LIBS})
  target_include_directories(${name} SYSTEM INTERFACE ${lib_INCLUDES})
endfunction()

skyshift_web_library(nlohmann_json::nlohmann_json INCLUDES ${SKYSHIFT_HOST_HEADERS})
skyshift_web_library(glm::glm INCLUDES ${SKYSHIFT_HOST_HEADERS})
skyshift_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${SKYSHIFT_WEB_DEPS}/include/SDL2)
skyshift_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a
                     INCLUDES ${SKYSHIFT_WEB_DEPS}/include/SDL2)
skyshift_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${SKYSHIFT_WEB_DEPS}/include)
skyshift_web_library(PkgConfig::BULLET
  LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES ${SKYSHIFT_WEB_DEPS}/include/bullet)
# The browser's WebGL 2 is GLES 3.0, whose header has every call the renderer makes.
skyshift_web_library(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/src/platform/web/include/gl)
# stb is header-only here: one file of the engine compiles its implementations.
skyshift_web_library(PkgConfig::STB INCLUDES ${SKYSHIFT_HOST_HEADERS})
# Web requests go through the browser's fetch.
add_library(CURL::libcurl INTERFACE IMPORTED)
target_link_options(CURL::libcurl INTERFACE -sFETCH=1)
add_library(GTest::gtest INTERFACE IMPORTED)
target_link_libraries(GTest::gtest INTERFACE ${SKYSHIFT_WEB_DEPS}/lib/libgtest.a)
target_include_directories(GTest::gtest SYSTEM INTERFACE ${SKYSHIFT_WEB_DEPS}/include)
add_library(GTest::gtest_main INTERFACE IMPORTED)
target_link_libraries(GTest::gtest_main INTERFACE ${SKYSHIFT_WEB_DEPS}/lib/libgtest_main.a)

# libc++ 13 lacks a few C++20 pieces the game uses: the shims fill them in (coroutines, number
# parsing). Exceptions are on (scene errors are thrown), and coroutines that hand control to
# one another need wasm tail calls.
set(SKYSHIFT_WEB_FLAGS -fexceptions -mtail-call)
add_compile_options(${SKYSHIFT_WEB_FLAGS})
add_link_options(${SKYSHIFT_WEB_FLAGS} -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
                 -sMAX_WEBGL_VERSION=2)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/include/std)
# clang warns of private fields that only the other platforms' code reads.
add_compile_options(-Wno-unused-private-field)
