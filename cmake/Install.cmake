# The installed layout:
#
#   <prefix>/bin/mibo                     the shell
#   <prefix>/libexec/mibo/                the package programs, which mibo looks for in
#                                         <folder of mibo>/../libexec/mibo: the real ones,
#                                         and for names with no real program yet relative
#                                         symbolic links to the one stand-in executable
#   <prefix>/share/man/man1/mibo.1        the manual page
#   <prefix>/share/mibo/demo/             the demo workspace, to be copied before use
#   <prefix>/share/mibo/help/             the six help files, which mibo reads when the
#                                         current folder has none: found from bin/ as
#                                         <folder of mibo>/../share/mibo/help
#   <prefix>/share/doc/mibo/handoff.md    the guide to writing a package program
#
# The package programs' folder is fixed relative to bin/ because mibo finds it that way.

set(MIBO_PACKAGE_DIR libexec/mibo)
set(mibo_package_programs AOVCALC.EXE AVGCHART.EXE SCATTER.EXE REGR4.EXE REGR8.EXE INDVARS.EXE
                          CONTING.EXE MISCSTAT.EXE PREPARE.EXE ENTRY.EXE)

# The real package programs install themselves (package/programs/); the stand-in fills in
# the names that have no real program yet.
get_property(mibo_real_programs GLOBAL PROPERTY MIBO_REAL_PROGRAMS)
set(mibo_standin_names ${mibo_package_programs})
if(mibo_real_programs)
  list(REMOVE_ITEM mibo_standin_names ${mibo_real_programs})
endif()
if(TARGET mibo_standin AND mibo_standin_names)
  install(TARGETS mibo_standin RUNTIME DESTINATION ${MIBO_PACKAGE_DIR})
  foreach(program ${mibo_standin_names})
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MIBO_PACKAGE_DIR}/${program}\")
      message(STATUS \"Installing: \${link} -> mibo_standin\")
      file(REMOVE \"\${link}\")
      file(CREATE_LINK mibo_standin \"\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
    ")
  endforeach()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/docs/mibo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mibo/demo)
file(GLOB mibo_help_files ${CMAKE_SOURCE_DIR}/demo/*.HLP)
install(FILES ${mibo_help_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/mibo/help)
install(FILES ${CMAKE_SOURCE_DIR}/docs/handoff.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
