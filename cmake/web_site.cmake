# The browser build's site, build-web/site/: the game's own page (index.html) with its scripts,
# manifest, icons and service worker, the game (skyshift.js, skyshift.wasm) and the files it
# downloads before it starts (skyshift.data: the assets and the fonts and sounds the desktop tools
# baked, found in SKYSHIFT_HOST_FILES). The game is linked into build-web/game/ and the site put
# together from it by web/make_site.py (versioned names, the worker's list, compressed copies).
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
set(SKYSHIFT_GAME ${CMAKE_BINARY_DIR}/game)
set_target_properties(skyshift PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKYSHIFT_GAME} SUFFIX .js)
target_link_options(skyshift PRIVATE
  -sENVIRONMENT=web -sINITIAL_MEMORY=134217728
  -lidbfs.js --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js "@${CMAKE_SOURCE_DIR}/web/link.rsp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${SKYSHIFT_HOST_FILES}/fonts@/fonts"
  "SHELL:--preload-file ${SKYSHIFT_HOST_FILES}/sounds@/sounds")
set_property(TARGET skyshift APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
             ${CMAKE_SOURCE_DIR}/web/link.rsp)
# Debian's emscripten cannot write the page itself: the game ships its own.
# The page, its scripts (the adverts' among them) and the adverts' settings (ads.json, shipped
# without a VAST address).
set(SKYSHIFT_PAGE_FILES index.html phone.js offline.js ads.js ads.json service-worker.js
    manifest.webmanifest)
list(TRANSFORM SKYSHIFT_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/web/)
set(SKYSHIFT_ICON_FILES)
foreach(size 48 128 192 256 512)
  list(APPEND SKYSHIFT_ICON_FILES ${CMAKE_SOURCE_DIR}/packaging/icons/skyshift-${size}.png)
endforeach()
find_program(SKYSHIFT_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(SKYSHIFT_BROTLI brotli REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(OUTPUT ${SKYSHIFT_SITE}/version.txt
  COMMAND ${SKYSHIFT_PYTHON} ${CMAKE_SOURCE_DIR}/web/make_site.py ${SKYSHIFT_SITE}
          --game ${SKYSHIFT_GAME} --page ${SKYSHIFT_PAGE_FILES} --icons ${SKYSHIFT_ICON_FILES}
          --brotli ${SKYSHIFT_BROTLI}
  DEPENDS skyshift ${CMAKE_SOURCE_DIR}/web/make_site.py ${SKYSHIFT_PAGE_FILES}
          ${SKYSHIFT_ICON_FILES}
  COMMENT "Putting the site together in ${SKYSHIFT_SITE}")
add_custom_target(skyshift_page ALL DEPENDS ${SKYSHIFT_SITE}/version.txt)

if(SKYSHIFT_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
