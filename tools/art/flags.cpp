#include "art.h"
namespace art {
void addFlags(Pictures&) {}
}
