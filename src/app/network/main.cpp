// The entry of the update-feed module (see OnDemandUpdateFeed.h).
#include "platform/network/HttpsUpdateFeed.h"

extern "C" __attribute__((visibility("default"))) pastiva::UpdateFeed *pastiva_create_update_feed()
{
    return new pastiva::network::HttpsUpdateFeed();
}
