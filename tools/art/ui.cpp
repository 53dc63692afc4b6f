#include "art.h"
namespace art {
void addUi(Pictures&) {}
}
