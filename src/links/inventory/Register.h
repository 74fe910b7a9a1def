/*
 * Declares the inventory links' registration call, whose body is empty.
 */
#pragma once

namespace orv::subsystems {
void register_links_inventory();
}
