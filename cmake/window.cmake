# The program that players run: the game in a freeglut window drawn with
# OpenGL, whose entry points GLEW loads; Xlib for what freeglut leaves out
# (close requests before freeglut acts on them, the window manager's frame).
find_package(OpenGL REQUIRED)
find_package(GLUT REQUIRED)
find_package(GLEW REQUIRED)
find_package(X11 REQUIRED)

add_executable(rowstack ${CMAKE_SOURCE_DIR}/app/main_window.cpp ${WINDOW_SOURCES})
target_link_libraries(rowstack PRIVATE rowstack_core GLUT::GLUT GLEW::GLEW OpenGL::GL OpenGL::GLX X11::X11)
