// The framework classes the program is written against: include this one header.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/framework/cfile.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/collections.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/cstring.h"
#include "platform/framework/ctime.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/ddx.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/geometry.h"
#include "platform/framework/menu_wrapper.h"
#include "platform/framework/message_map.h"
#include "platform/framework/object.h"
#include "platform/framework/winapp.h"
