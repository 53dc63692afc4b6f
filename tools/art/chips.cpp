#include "art.h"
namespace art {
void addChips(Pictures&) {}
}
