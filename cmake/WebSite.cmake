# The web build's site: the game compiled to WebAssembly with its data packed in, the page, the
# web app manifest and its icons, all in ${CMAKE_BINARY_DIR}/site.

set(WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site")
# The font keeps only the characters the game shows (printable ASCII: tools/pack-scenes.mjs
# refuses a scene with any other, which would show blank in the browser) and the outlines: the
# game's text baker neither hints nor kerns, so the hinting programs and the layout tables stay
# behind: 18 KB of its 709. Its names keep the copyright (0) and the licence with its address (13,
# 14), which the font's licence asks every copy to carry: 2 KB of the download, gzip.
set(WEB_FONT "${CMAKE_BINARY_DIR}/DejaVuSans-Bold.ttf")
find_program(PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(OUTPUT "${WEB_FONT}"
  COMMAND "${PYFTSUBSET}" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
          "--unicodes=U+0020-007E" --no-hinting --layout-features=
          "--name-IDs=0,1,2,3,4,5,6,13,14"
          "--drop-tables+=GPOS,GSUB,GDEF,kern,FFTM" "--output-file=${WEB_FONT}"
  DEPENDS /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  VERBATIM)
add_custom_target(web_font DEPENDS "${WEB_FONT}")
# A change to the page or the tools that finish the site relinks, so the site is made again.
set(WEB_PAGE_FILES "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
    "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/download.js"
    "${CMAKE_SOURCE_DIR}/web/page.js" "${CMAKE_SOURCE_DIR}/web/warm-gpu.js"
    "${CMAKE_SOURCE_DIR}/tools/finish-site.mjs")
file(GLOB_RECURSE WEB_SCENE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scenes/*")
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
# The scenes go into the download in their packed form (tools/pack-scenes.mjs), by the flags
# the packing writes: files of a kind side by side, where gzip finds more to repeat.
set(WEB_SCENES "${CMAKE_BINARY_DIR}/packed/scenes")
set(WEB_SCENES_STAMP "${CMAKE_BINARY_DIR}/packed/scenes.stamp")
set(WEB_SCENES_FLAGS "${CMAKE_BINARY_DIR}/packed/scenes.rsp")
add_custom_command(OUTPUT "${WEB_SCENES_STAMP}"
  BYPRODUCTS "${WEB_SCENES_FLAGS}"
  COMMAND node "${CMAKE_SOURCE_DIR}/tools/pack-scenes.mjs" "${CMAKE_SOURCE_DIR}/scenes" "${WEB_SCENES}"
          --preload-flags "${WEB_SCENES_FLAGS}" /data/scenes
  COMMAND "${CMAKE_COMMAND}" -E touch "${WEB_SCENES_STAMP}"
  DEPENDS ${WEB_SCENE_FILES} "${CMAKE_SOURCE_DIR}/tools/pack-scenes.mjs"
  VERBATIM)
add_custom_target(web_scenes DEPENDS "${WEB_SCENES_STAMP}")
# The app icons, drawn and packed again only when their tool changes (a few seconds of packing);
# new ones relink, so that the service worker learns their hashes.
set(WEB_ICONS "${WEB_SITE_DIR}/icon-192.png" "${WEB_SITE_DIR}/icon-512.png"
    "${WEB_SITE_DIR}/icon-maskable-512.png")
add_custom_command(OUTPUT ${WEB_ICONS}
  COMMAND node "${CMAKE_SOURCE_DIR}/tools/make-icons.mjs" "${WEB_SITE_DIR}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/make-icons.mjs"
  VERBATIM)
add_custom_target(web_icons DEPENDS ${WEB_ICONS})
# The script is minified by the closure compiler, the native build from npm (package.json).
find_program(CLOSURE_NATIVE compiler
             PATHS "${CMAKE_SOURCE_DIR}/node_modules/google-closure-compiler-linux" NO_DEFAULT_PATH)
if(NOT CLOSURE_NATIVE)
  message(FATAL_ERROR "the web build minifies its script with the closure compiler from npm: "
                      "run `npm ci --omit=optional` in ${CMAKE_SOURCE_DIR} (./play --web does)")
endif()

add_executable(rayrunner_web main_web.cpp)
target_link_libraries(rayrunner_web PRIVATE level_watch game_warnings)
add_dependencies(rayrunner_web web_font web_scenes web_icons)
set_target_properties(rayrunner_web PROPERTIES
  OUTPUT_NAME rayrunner
  RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE_DIR}"
  LINK_DEPENDS "${WEB_SCENES_STAMP};${WEB_ASSET_FILES};${WEB_FONT};${WEB_ICONS};${WEB_PAGE_FILES}"
  # emcc finds the closure compiler by this variable.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${CLOSURE_NATIVE}")
# Every data file in the download is packed: the game reads no JSON text, and the JSON text
# parser stays out of the code (src/platform/io/DataDocument.h).
target_compile_definitions(engine PRIVATE GAME_PACKED_DATA_ONLY)
# SHELL: keeps each flag with its value (CMake would merge the repeated --preload-file flags).
set(WEB_PACKED "@${WEB_SCENES_FLAGS}")
list(APPEND WEB_PACKED "SHELL:--preload-file ${WEB_FONT}@/data/assets/fonts/DejaVuSans-Bold.ttf")
if(EXISTS "${CMAKE_SOURCE_DIR}/assets/pictures")
  list(APPEND WEB_PACKED "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/pictures@/data/assets/pictures")
else()
  # Without picture files in the download every picture is drawn by the game: the PNG reader
  # stays out of the code (2.5 KB gzip).
  target_compile_definitions(engine PRIVATE GAME_NO_PICTURE_FILES)
endif()
# --converge: the size passes run again while they still find something (1 KB gzip).
# --emit-symbol-map: the names of the code's functions for the size report's map by part, kept
# out of the site; the passes, which see the names until the end, also pack 1.7 KB gzip tighter.
target_link_options(rayrunner_web PRIVATE -Oz --closure=1 -sBINARYEN_EXTRA_PASSES=--converge
  --emit-symbol-map
  -sMALLOC=emmalloc
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # WebGL 2 as it is: the renderer asks for no extension and checks no error the GL library
  # would record in JavaScript (0.4 KB gzip).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
  -sGL_TRACK_ERRORS=0
  # No fallbacks for browsers older than WebAssembly's exceptions need, nor for eval, which the
  # page's content security policy forbids anyway.
  -sMIN_CHROME_VERSION=95 -sMIN_FIREFOX_VERSION=100 -sMIN_SAFARI_VERSION=150200 -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # The runtime reads only what web/page.js hands it (and the data package its preRun), and
  # the game asks for nothing a browser lets only an event handler do, such as full screen
  # (0.4 KB gzip).
  -sINCOMING_MODULE_JS_API=canvas,print,printErr,locateFile,instantiateWasm,onAbort,preRun
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  "-sEXPORTED_FUNCTIONS=_main,_engine_state_json,_engine_position_json,_engine_screen_box_json,_engine_press,_engine_replays_text,_malloc,_free"
  ${WEB_PACKED})

# The licences go with the site, and the version where the page and the site's tools read it.
file(GENERATE OUTPUT "${WEB_SITE_DIR}/version.json"
     CONTENT "{\"version\": \"${PROJECT_VERSION}\"}\n")
set(WEB_NOTICE_FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES")
set_property(TARGET rayrunner_web APPEND PROPERTY LINK_DEPENDS ${WEB_NOTICE_FILES})
add_custom_command(TARGET rayrunner_web POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E rename "${WEB_SITE_DIR}/rayrunner.js.symbols"
          "${CMAKE_BINARY_DIR}/rayrunner.symbols"
  # The install sheet's pictures: docs/screenshot-*.png as JPEG. In a folder of their own, so that
  # the service worker does not keep them for playing offline.
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${CMAKE_SOURCE_DIR}/web/screenshots"
          "${WEB_SITE_DIR}/screenshots"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${WEB_SITE_DIR}/LICENSE.txt"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES"
          "${WEB_SITE_DIR}/THIRD_PARTY_NOTICES.txt"
  VERBATIM)

# The page, the manifest, the service worker, and gzip and brotli copies for hosts.
add_custom_command(TARGET rayrunner_web POST_BUILD
  COMMAND node "${CMAKE_SOURCE_DIR}/tools/finish-site.mjs" "${WEB_SITE_DIR}" "${CMAKE_SOURCE_DIR}/web"
  VERBATIM)
