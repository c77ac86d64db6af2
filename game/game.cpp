// The game library's version, read by `islet --version`.
namespace game {

const char* GameVersion() { return "0.1.0"; }

}  // namespace game
