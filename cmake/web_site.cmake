# The browser build's site, build-web/site/: the game's own page (index.html), the game
# (skyshift.js, skyshift.wasm) and the files it downloads before it starts (skyshift.data: the
# assets and the fonts and sounds the desktop tools baked, found in SKYSHIFT_HOST_FILES).
set(SKYSHIFT_HOST_FILES "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "A desktop build folder holding fonts/ and sounds/ (./web.sh makes them)")
foreach(folder fonts sounds)
  if(NOT IS_DIRECTORY ${SKYSHIFT_HOST_FILES}/${folder})
    message(FATAL_ERROR "No ${folder}/ in ${SKYSHIFT_HOST_FILES}: build with ./web.sh")
  endif()
endforeach()

# A page's files are in its working folder: there is no installed folder to look in.
target_compile_definitions(skyshift_platform PRIVATE SKYSHIFT_INSTALLED_FILES=".")
target_compile_definitions(skyshift_game PRIVATE SKYSHIFT_VERSION="${PROJECT_VERSION}")

set(SKYSHIFT_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(skyshift PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKYSHIFT_SITE} SUFFIX .js)
target_link_options(skyshift PRIVATE
  -sENVIRONMENT=web -sINITIAL_MEMORY=134217728
  -lidbfs.js --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js "@${CMAKE_SOURCE_DIR}/web/link.rsp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${SKYSHIFT_HOST_FILES}/fonts@/fonts"
  "SHELL:--preload-file ${SKYSHIFT_HOST_FILES}/sounds@/sounds")
set_property(TARGET skyshift APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
             ${CMAKE_SOURCE_DIR}/web/link.rsp)
# Debian's emscripten cannot write the page itself: the game ships its own.
add_custom_command(OUTPUT ${SKYSHIFT_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${SKYSHIFT_SITE}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(skyshift_page ALL DEPENDS ${SKYSHIFT_SITE}/index.html)
# The page's adverts (ads.js) and their settings (ads.json, shipped without a VAST address).
foreach(file ads.js ads.json)
  add_custom_command(OUTPUT ${SKYSHIFT_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${SKYSHIFT_SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
endforeach()
add_custom_target(skyshift_page_ads ALL DEPENDS ${SKYSHIFT_SITE}/ads.js ${SKYSHIFT_SITE}/ads.json)

if(SKYSHIFT_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
