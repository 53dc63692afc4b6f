// Gives the game library one translation unit while no subsystem has sources.
namespace acehigh {
int gameLibraryAnchor() { return 0; }
}  // namespace acehigh
