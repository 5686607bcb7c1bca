# The project's VERSION is the one version number: the code reads it from a generated header,
# the package carries it. The release date belongs to the version and is set beside it.
set(MORVEX_RELEASE_DATE "2025-04-07")
configure_file(${PROJECT_SOURCE_DIR}/cmake/MorvexBuildVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/util/MorvexBuildVersion.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
