# The release build, and so the Debian package, is built with the hardening Debian builds its own
# packages with, as dpkg-buildflags gives it: fortified functions, a strong stack protector,
# format checks, and relocations made read-only and bound at start-up. Only those flags are
# taken: the build type keeps its own optimisation, and no path of this clone goes into the
# flags, so that ccache still shares its entries between clones. The sanitizer, fuzz and browser
# builds bring their own instrumentation and are left as they are.
if(NOT EMSCRIPTEN AND CMAKE_BUILD_TYPE STREQUAL "Release")
  set(SKYSHIFT_HARDENING_DEFAULT ON)
else()
  set(SKYSHIFT_HARDENING_DEFAULT OFF)
endif()
option(SKYSHIFT_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)"
       ${SKYSHIFT_HARDENING_DEFAULT})

if(SKYSHIFT_HARDENING)
  find_program(SKYSHIFT_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${SKYSHIFT_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
    set(SKYSHIFT_HARDENING_${kind} ${flags})
  endforeach()
  add_compile_options(${SKYSHIFT_HARDENING_CPPFLAGS} ${SKYSHIFT_HARDENING_CXXFLAGS})
  add_link_options(${SKYSHIFT_HARDENING_LDFLAGS})
  message(STATUS "Hardening: ${SKYSHIFT_HARDENING_CPPFLAGS} ${SKYSHIFT_HARDENING_CXXFLAGS} "
                 "${SKYSHIFT_HARDENING_LDFLAGS}")
endif()
