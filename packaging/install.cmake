# What is installed, and where (the Debian package is made from the same rules):
#   bin/                    the program and the teachers' tools (each one install() line,
#                           in the folder that builds it)
#   share/vertunya/         the course: Tasks/, and Lessons/ as a link to etc/vertunya/Lessons
#   etc/vertunya/           what a teacher edits: the timetable (Lessons/) and the school's
#                           settings (vertunya.ini); /etc/vertunya under the prefix /usr
#   share/doc/vertunya/     the copyright file, the timetable's examples
#   share/man/man1/         the manual pages
#   share/applications/, share/icons/   the menu entry and its icon
# A file under etc/ that is already there is never overwritten: it is the teacher's.

# The package's maintainer is the builder's to name (scripts/package.sh takes it from git);
# it signs the changelog and the package.
set(VERTUNYA_MAINTAINER "" CACHE STRING "The package's maintainer: Name <address>")

install(DIRECTORY data/Tasks DESTINATION "${CMAKE_INSTALL_DATADIR}/vertunya")
install(DIRECTORY data/Lessons/examples/ DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples/Lessons")
install(FILES packaging/copyright DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES packaging/vertunya.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The files a teacher edits, by name: the package marks the same list as its conffiles.
set(VERTUNYA_TEACHER_FILES Lessons/LesDuration.ini vertunya.ini)
set(VERTUNYA_CONFIGURED_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(VERTUNYA_CONFIGURED_SYSCONFDIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}")

# Written at install time, so that it names the folders of the prefix actually installed
# into (cmake --install --prefix ...): /usr keeps its etc in /etc, any other prefix its own.
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  if(prefix STREQUAL \"${VERTUNYA_CONFIGURED_PREFIX}\")
    set(etc \"${VERTUNYA_CONFIGURED_SYSCONFDIR}/vertunya\")
  else()
    set(etc \"\${prefix}/etc/vertunya\")
  endif()
  set(root \"\$ENV{DESTDIR}\")
  set(course \"\${root}\${prefix}/${CMAKE_INSTALL_DATADIR}/vertunya\")

  # An install of an earlier version kept the timetable inside the course: what the
  # teacher wrote there moves to etc before the folder becomes the link.
  if(IS_DIRECTORY \"\${course}/Lessons\" AND NOT IS_SYMLINK \"\${course}/Lessons\")
    file(GLOB earlier RELATIVE \"\${course}/Lessons\" \"\${course}/Lessons/*.ini\")
    foreach(name IN LISTS earlier)
      if(NOT EXISTS \"\${root}\${etc}/Lessons/\${name}\")
        file(COPY \"\${course}/Lessons/\${name}\" DESTINATION \"\${root}\${etc}/Lessons\")
      endif()
    endforeach()
    file(REMOVE_RECURSE \"\${course}/Lessons\")
  endif()

  foreach(name IN ITEMS ${VERTUNYA_TEACHER_FILES})
    # UTF-8, with a few lines that point to the manual page, so that later versions need
    # not change them (an edited conffile that changes stops an unattended upgrade).
    if(name STREQUAL \"vertunya.ini\")
      set(source \"${PROJECT_SOURCE_DIR}/packaging/vertunya.ini\")
    else()
      get_filename_component(base \"\${name}\" NAME)
      set(source \"${PROJECT_SOURCE_DIR}/packaging/etc/\${base}\")
    endif()
    set(target \"\${root}\${etc}/\${name}\")
    if(EXISTS \"\${target}\")
      message(STATUS \"Kept (the school's own copy): \${target}\")
    else()
      get_filename_component(folder \"\${target}\" DIRECTORY)
      file(COPY \"\${source}\" DESTINATION \"\${folder}\")
      message(STATUS \"Installing: \${target}\")
    endif()
  endforeach()

  file(MAKE_DIRECTORY \"\${course}\")
  file(CREATE_LINK \"\${etc}/Lessons\" \"\${course}/Lessons\" SYMBOLIC)

  set(VERTUNYA_PROGRAM \"\${prefix}/${CMAKE_INSTALL_BINDIR}/vertunya\")
  set(VERTUNYA_COURSE_DIR \"\${prefix}/${CMAKE_INSTALL_DATADIR}/vertunya\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/vertunya.desktop.in\"
                 \"\${root}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/vertunya.desktop\" @ONLY)
  message(STATUS \"Installing: \${root}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/vertunya.desktop\")

  # Manual pages are installed compressed, as Debian keeps them.
  file(MAKE_DIRECTORY \"\${root}\${prefix}/${CMAKE_INSTALL_MANDIR}/man1\")
  foreach(page IN ITEMS vertunya.1 vertunya-course.1 vertunya-editor.1 vertunya-class.1
                        vertunya-pictures.1)
    execute_process(COMMAND gzip -9 -n -c \"${PROJECT_SOURCE_DIR}/packaging/man/\${page}\"
                    OUTPUT_FILE \"\${root}\${prefix}/${CMAKE_INSTALL_MANDIR}/man1/\${page}.gz\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # The changelog, named for the maintainer the build was given, compressed as Debian keeps it.
  set(VERTUNYA_MAINTAINER \"${VERTUNYA_MAINTAINER}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/changelog\" \"${PROJECT_BINARY_DIR}/packaging/changelog\" @ONLY)
  execute_process(COMMAND gzip -9 -n -c \"${PROJECT_BINARY_DIR}/packaging/changelog\"
                  OUTPUT_FILE \"\${root}\${prefix}/${CMAKE_INSTALL_DOCDIR}/changelog.gz\"
                  COMMAND_ERROR_IS_FATAL ANY)
")

# The Debian package (bash scripts/package.sh): configured for the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vertunya)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lessons of informatics with the graphic executor Vertunya")
# In English and in Russian, each line within the 80 columns dpkg shows; the synopsis
# above goes before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A pupil registers, picks a lesson topic and works through levels of tasks,
building algorithms for the executor from Russian commands, branches, loops
and procedures. The program judges and scores every solution and keeps each
pass's results in a file for the teacher. vertunya-course checks a course and
writes a class report, vertunya-editor edits a teacher's own course.
.
Уроки информатики с графическим исполнителем «Вертуня»: ученик регистрируется,
выбирает тему и решает задачи по уровням сложности, составляя алгоритмы из
команд, ветвлений, циклов и процедур. Программа сама проверяет и оценивает
каждое решение и записывает результаты для учителя; vertunya-course проверяет
курс и составляет ведомость класса, vertunya-editor правит курс учителя.")
set(CPACK_PACKAGE_CONTACT "${VERTUNYA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link are found by dpkg-shlibdeps. The toolkit's platform
# plugin is loaded at run time, where dpkg-shlibdeps cannot see it, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Arial and Times New Roman: their metric twins
# (fonts-liberation) keep every text in its room; DejaVu is the desktop's face of the rest.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(conffiles "")
foreach(name IN LISTS VERTUNYA_TEACHER_FILES)
  string(APPEND conffiles "${VERTUNYA_CONFIGURED_SYSCONFDIR}/vertunya/${name}\n")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/packaging/conffiles" "${conffiles}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_BINARY_DIR}/packaging/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
