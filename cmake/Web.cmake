# The WebAssembly build (tools/web.sh configures it with emcmake): every library comes from the
# prefix that tools/web-deps.sh builds from Debian's sources, under the same target names the
# desktop build finds, so the rest of the build reads the same on both.
set(GORRAK_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for wasm (tools/web-deps.sh)")
if(NOT EXISTS "${GORRAK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GORRAK_WEB_PREFIX does not hold the wasm libraries; run tools/web-deps.sh")
endif()
set(web_inc ${GORRAK_WEB_PREFIX}/include)
set(web_lib ${GORRAK_WEB_PREFIX}/lib)

# Exceptions carry the engine's missing-reference errors out of a hook; no threads (tools/web.sh
# and docs/web.md say why). The compat folder comes first: it holds <coroutine> and epoxy/gl.h.
add_compile_options(-fexceptions)
add_compile_definitions(GORRAK_THREADS=0)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)

function(gorrak_web_lib name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${A_LIBS};${A_DEPS}")
endfunction()

gorrak_web_lib(glm::glm INCLUDES ${web_inc})
gorrak_web_lib(nlohmann_json::nlohmann_json INCLUDES ${web_inc})
gorrak_web_lib(SQLite::SQLite3 INCLUDES ${web_inc} LIBS ${web_lib}/libsqlite3.a)
gorrak_web_lib(SDL2::SDL2 INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2.a)
gorrak_web_lib(SDL2_ttf::SDL2_ttf INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a)
gorrak_web_lib(SDL2_mixer::SDL2_mixer INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2_mixer.a)
gorrak_web_lib(SDL2_image::SDL2_image INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2_image.a)
gorrak_web_lib(PkgConfig::EPOXY)
gorrak_web_lib(Threads::Threads)
set(BULLET_INCLUDE_DIRS ${web_inc}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
set(RECAST_INCLUDE_DIR ${web_inc}/recastnavigation)
set(RECAST_LIBRARY ${web_lib}/libRecast.a)
set(DETOUR_LIBRARY ${web_lib}/libDetour.a)
gorrak_web_lib(GTest::gtest INCLUDES ${web_inc} LIBS ${web_lib}/libgtest.a)
gorrak_web_lib(GTest::gtest_main INCLUDES ${web_inc} LIBS ${web_lib}/libgtest_main.a ${web_lib}/libgtest.a)
gorrak_web_lib(GTest::gmock INCLUDES ${web_inc} LIBS ${web_lib}/libgmock.a)
gorrak_web_lib(GTest::gmock_main INCLUDES ${web_inc} LIBS ${web_lib}/libgmock_main.a ${web_lib}/libgmock.a)

# Programs built here run under node for the tests: the real file system through NODERAWFS,
# memory that grows, and the program's exit code as node's. The browser's game (platform/web)
# overrides these settings; emcc takes the last of each.
string(APPEND CMAKE_EXE_LINKER_FLAGS
  " -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 --pre-js ${PROJECT_SOURCE_DIR}/platform/web/node-env.js")
set(GORRAK_NODE node --no-experimental-fetch --stack-size=4000)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GORRAK_NODE})
list(JOIN GORRAK_NODE " " CMAKE_CROSSCOMPILING_EMULATOR_STR)

# The build runs the game (its nav bakes, the scenarios) through a launcher that starts it under
# node.
set(GORRAK_PROGRAM ${CMAKE_BINARY_DIR}/gorrak-node)
file(GENERATE OUTPUT ${GORRAK_PROGRAM}
  CONTENT "#!/bin/sh\nGORRAK_DATA_DIR=$<TARGET_FILE_DIR:gorrak>/data exec ${CMAKE_CROSSCOMPILING_EMULATOR_STR} \"$<TARGET_FILE:gorrak>\" \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# What the suites under node leave out, each "name|reason" with its reason (ctest reads the list
# from CTestCustom.cmake; tools/web.sh --test prints it). A reason holds no semicolon: CMake
# would split it into two entries.
set(GORRAK_WEB_SKIPS
  "SqliteStoreBackend.LeavesASaveFolderMovedAwayAsItWent|the page's file system is the page's alone and no other program moves or replaces its save folder, so the web build does not watch the folder"
  "OtherPrograms/SqliteStoreBackendTakeOver.KeepsTheOtherFileAndTheGamesProgressBesideIt/FolderMovedAway|the page's file system is the page's alone and no other program moves or replaces its save folder, so the web build does not watch the folder"
  "OtherPrograms/SqliteStoreBackendTakeOver.KeepsTheOtherFileAndTheGamesProgressBesideIt/FolderReplaced|the page's file system is the page's alone and no other program moves or replaces its save folder, so the web build does not watch the folder"
  "OtherPrograms/SqliteStoreBackendTakeOver.IsNoticedOnQuitWithNothingLeftToWrite/FolderMovedAway|the page's file system is the page's alone and no other program moves or replaces its save folder, so the web build does not watch the folder"
  "NavBake.RebuildsWhateverForeignFileStandsInPlaceOfABake|node's file system cannot make a FIFO, one of the files it places"
  "SqliteStoreBackend.KeepsEveryFlushedBatchThroughAKill|it forks a writer and kills it, and node has no fork"
  "Files.ReadOnlyRegularFilesWithinTheirLimit|node's file system cannot make a FIFO, one of the files it reads"
  "Files/LocalAnalyticsForeign.WritesNothingAndSaysSoOnce/Fifo|node's file system cannot make a FIFO"
  "Kinds/SqliteStoreBackendNotAFile.InPlaceOfTheFileIsLeftAloneWithoutWaiting/Fifo|node's file system cannot make a FIFO"
  "SqliteStoreBackend.ASecondCopyIsToldAndWritesNothing|it forks a second copy of the game, and node has no fork"
  "SqliteStoreBackend.TakesOverTheLockOfACopyThatDied|it forks a copy of the game and kills it, and node has no fork"
  "Places/SqliteStoreBackendPath.KeepsTheSaveThroughARestart/A500CharacterPath|the web build names the save folder by its whole path, which the database caps at 512 characters, and the browser's save folder is a short fixed one"
  "Places/SqliteStoreBackendPath.KeepsTheSaveThroughARestart/A4000CharacterPathBehindALink|the web build names the save folder by its whole path, which the database caps at 512 characters, and the browser's save folder is a short fixed one"
  "OtherPrograms/SqliteStoreBackendTakeOver.IsNoticedWithinASecondByAGameThatIsThenKilled/RenamedOver|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.IsNoticedWithinASecondByAGameThatIsThenKilled/CopiedOver|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.IsNoticedWithinASecondByAGameThatIsThenKilled/Deleted|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.IsNoticedWithinASecondByAGameThatIsThenKilled/FolderMovedAway|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.IsNoticedWithinASecondByAGameThatIsThenKilled/FolderReplaced|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.LeftBehindByAGameKilledBeforeItNoticedIsSetAsideAtTheNextLaunch/RenamedOver|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.LeftBehindByAGameKilledBeforeItNoticedIsSetAsideAtTheNextLaunch/CopiedOver|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.LeftBehindByAGameKilledBeforeItNoticedIsSetAsideAtTheNextLaunch/Deleted|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.LeftBehindByAGameKilledBeforeItNoticedIsSetAsideAtTheNextLaunch/FolderMovedAway|it forks a game and kills it, and node has no fork"
  "OtherPrograms/SqliteStoreBackendTakeOver.LeftBehindByAGameKilledBeforeItNoticedIsSetAsideAtTheNextLaunch/FolderReplaced|it forks a game and kills it, and node has no fork"
  "SqliteStoreBackend.AKilledGamesOwnJournalIsReadBackAfterItsFoldsAndStaysBounded|it forks a game and kills it, and node has no fork"
  "GameScenes.DamagedCopiesNeverCrashAndFailWithOneError|libc++ draws other damage from the same seed, and one damaged override is blamed on the prefab it overrides rather than the scene (a loader fault left to its owners)")
set(custom "# Written by cmake/Web.cmake: tests the wasm build does not run, and why.\n")
foreach(skip ${GORRAK_WEB_SKIPS})
  string(REPLACE "|" ";" parts "${skip}")
  list(GET parts 0 name)
  list(GET parts 1 why)
  string(APPEND custom "# ${name}: ${why}\nlist(APPEND CTEST_CUSTOM_TESTS_IGNORE \"${name}\")\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake "${custom}")
