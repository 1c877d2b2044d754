# Dependencies of the web build. Emscripten brings GL ES 3 (WebGL 2); the header-only libraries
# come from Debian's packages, through a folder of links so that the host's other headers stay
# out of the way; Bullet is compiled to WebAssembly from Debian's source package.

set(WEB_DEPS_DIR "${CMAKE_BINARY_DIR}/deps")
set(WEB_INCLUDE_DIR "${WEB_DEPS_DIR}/include")
file(MAKE_DIRECTORY "${WEB_INCLUDE_DIR}")
foreach(header_dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${header_dir}")
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: install the Debian package that ships it")
  endif()
  file(CREATE_LINK "/usr/include/${header_dir}" "${WEB_INCLUDE_DIR}/${header_dir}" SYMBOLIC)
endforeach()

# A change to the scripts that build Bullet configures again, which builds it again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/tools/build-web-bullet.sh" "${CMAKE_SOURCE_DIR}/tools/trim-bullet-source.mjs")
execute_process(
  COMMAND "${CMAKE_SOURCE_DIR}/tools/build-web-bullet.sh" "${WEB_DEPS_DIR}"
  RESULT_VARIABLE bullet_result
  OUTPUT_QUIET)  # Bullet's own configure chatter; errors still show
if(NOT bullet_result EQUAL 0)
  message(FATAL_ERROR "building Bullet for the web failed (tools/build-web-bullet.sh)")
endif()
set(WEB_BULLET_DIR "${WEB_DEPS_DIR}/bullet-web")

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${WEB_INCLUDE_DIR}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${WEB_INCLUDE_DIR}")
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE "${WEB_INCLUDE_DIR}/stb")
add_library(PkgConfig::GLES INTERFACE IMPORTED)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${WEB_BULLET_DIR}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE
  "${WEB_BULLET_DIR}/lib/libBulletDynamics.a" "${WEB_BULLET_DIR}/lib/libBulletCollision.a"
  "${WEB_BULLET_DIR}/lib/libLinearMath.a")

# The scene loader reports bad files by exceptions that it catches itself. WebAssembly's own
# exceptions cost nothing until one is thrown; the emulated ones call out to JavaScript around
# every call that might throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Compiled as one program at the link (Bullet too, see tools/build-web-bullet.sh), the game drops
# the code it never reaches and inlines across files: a smaller download.
add_compile_options(-flto)
add_link_options(-flto)
