/*
 * Registers the resource economy's settings and save records with the engine, each under a string
 * equal to its C++ type name.
 */
#include "economy/resources/resource_records.h"

ENGINE_REGISTER_RECORD(ResourceInfo, "ResourceInfo");
ENGINE_REGISTER_RECORD(ResourceTypeResourceAmountEntry, "ResourceTypeResourceAmountEntry");
ENGINE_REGISTER_RECORD(ResourceTypesAndAmounts, "ResourceTypesAndAmounts");
ENGINE_REGISTER_RECORD(ResourceTypeResourceInfoEntry, "ResourceTypeResourceInfoEntry");
ENGINE_REGISTER_RECORD(ResourceSaveData, "ResourceSaveData");
ENGINE_REGISTER_RECORD(ResourceControllerSaveData, "ResourceControllerSaveData");
