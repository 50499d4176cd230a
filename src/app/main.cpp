// The game's binary: reads the command line and runs the application.

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"
#include "engine/content/node.h"

// Bad arguments end in the first try with the code CLI11 picks; a failure caught at boot or in the
// frame loop is printed to stderr and gives 1.
int main(int argc, char** argv) {
  app::LaunchOptions options;
  std::string size;
  CLI::App cli("Tumbleyard: a ragdoll toy box played by touch.", "tumbleyard");
  cli.set_version_flag("--version", PROJECT_VERSION);
  cli.add_option("--data-dir", options.DataFolder, "Where saves and preferences are kept")->type_name("DIR");
  cli.add_option("--size", size, "The window's size in screen units, such as 1280x720")->type_name("WxH");
  cli.add_flag("--fullscreen", options.Window.Fullscreen, "Fill the screen");
  cli.add_option("--content", options.ExtraContent, "Content laid over the shipped files")->type_name("DIR");
  try {
    cli.parse(argc, argv);
    // An empty size leaves the window's default. A bad one is thrown as CLI11's own error, so that
    // it is reported like the other parse errors.
    if (!size.empty() && !app::ReadWindowSize(size, options.Window)) {
      throw CLI::ValidationError("--size", "\"" + size + "\" is not a size such as 1280x720");
    }
  } catch (const CLI::ParseError& error) {
    // Help and version requests arrive here too: CLI11 throws them as ParseError, and exit prints
    // the text and returns 0.
    return cli.exit(error);
  }

  try {
    app::Application application(std::move(options));
    return application.Run();
  } catch (const engine::PlatformError& error) {
    std::fprintf(stderr, "tumbleyard: %s\n", error.what());
  } catch (const engine::ContentError& error) {
    std::fprintf(stderr, "tumbleyard: broken content: %s\n", error.what());
  } catch (const std::runtime_error& error) {
    // Such as a data folder that cannot be made.
    std::fprintf(stderr, "tumbleyard: %s\n", error.what());
  }
  return 1;
}
