# The front end's tests draw with the real renderer (offscreen on Mesa) and drive a real window under
# Xvfb, clicking it through the XTest extension.
pkg_check_modules(X11TEST REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${target} PRIVATE spellrail_frontend PkgConfig::SDL2 PkgConfig::STB PkgConfig::X11TEST)
# Xlib's global names collide with the engine's inside a batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/XPointer.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
