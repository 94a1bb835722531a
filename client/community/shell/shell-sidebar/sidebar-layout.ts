/** What the sidebar shows above its body, if anything. */
export type SidebarTop = 'admin-switcher' | 'community-switcher' | null;

/** The sidebar's body. */
export type SidebarBody = 'setup-steps' | 'admin-navigation' | 'my-communities' | 'conversation-list' | 'channel-list';

/** The shell's modes, as far as the sidebar cares. */
export interface SidebarModes {
  readonly adminMode: boolean;
  readonly creatingCommunity: boolean;
  readonly discoverMode: boolean;
  readonly profileMode: boolean;
  readonly notificationsMode: boolean;
  readonly dmMode: boolean;
  /** A community other than the home entry is selected. */
  readonly communitySelected: boolean;
}

/** The sidebar's top and body for the shell's modes; the first matching mode wins. */
export function sidebarLayout(modes: SidebarModes): { readonly top: SidebarTop; readonly body: SidebarBody } {
  if (modes.adminMode) {
    return modes.creatingCommunity
      ? { top: null, body: 'setup-steps' }
      : { top: 'admin-switcher', body: 'admin-navigation' };
  }
  // Outside administration, the switcher stands wherever a community is in view.
  const top: SidebarTop = !modes.discoverMode && !modes.dmMode && modes.communitySelected ? 'community-switcher' : null;
  if (modes.discoverMode || modes.profileMode || modes.notificationsMode) return { top, body: 'my-communities' };
  if (modes.dmMode) return { top, body: 'conversation-list' };
  return { top, body: 'channel-list' };
}
