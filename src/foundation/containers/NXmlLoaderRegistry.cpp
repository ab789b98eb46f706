#include "foundation/containers/NXmlLoaderRegistry.h"

constinit NXmlLoaderRegistry gXmlLoaderRegistry;

NXmlLoaderRegistry::~NXmlLoaderRegistry() {
    valueCreators_.Clear();
    creators_.Clear();
}
