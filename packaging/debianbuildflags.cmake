# Debian's own compiler and linker flags, as dpkg-buildflags gives them to every package
# (fortified functions, stack protector, read-only relocations bound at start), so that the
# package's programs are hardened like the rest of the system. The default build takes them
# too, so the suite tests the very code the package ships; the sanitizer and fuzzer builds
# keep their own, which fortification would get in the way of.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# debian_flags(FLAGS VARIABLE): the flags dpkg-buildflags gives for FLAGS, as a list.
function(debian_flags flags variable)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${flags}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(value UNIX_COMMAND "${value}")
  set(${variable} ${value} PARENT_SCOPE)
endfunction()

debian_flags(CPPFLAGS debian_cppflags)
debian_flags(CXXFLAGS debian_cxxflags)
debian_flags(LDFLAGS debian_ldflags)
add_compile_options(${debian_cppflags} ${debian_cxxflags})
add_link_options(${debian_ldflags})
# Stack-clash protection, which Debian's later dpkg-buildflags turn on by default and
# hardening-check looks for, where the compiler knows it. Control-flow protection is not
# asked for: Debian 12's and 13's C start files carry no CET marks, so the linker drops them
# from every program built there, Debian's own included.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection has_stack_clash_protection)
if(has_stack_clash_protection)
  add_compile_options(-fstack-clash-protection)
endif()
# Position-independent executables, which Debian's compiler makes by default; said here so
# that another compiler makes them too.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
