/**
 * Who holds a hub group. The shell's state holds the groups it shows live (its community, the
 * open room, the conversations, the administrators' inbox group of the administered community);
 * a page that needs a group for as long as it is open holds it as itself.
 */
export type GroupHolder = object;

/** The holder of every join and leave that names none: the shell's state. */
export const SHELL_HOLDER: GroupHolder = Object.freeze({ holder: 'shell' });

/**
 * The groups of one kind and their holders, in the order each group was first held. The hub is
 * asked to join a group for its first holder and to leave it when its last holder lets go, so a
 * page that leaves a group does not take it from the shell. A holder that joins again still
 * counts once: the shell joins its open room again when it is chosen again and every
 * conversation at each reload of the list, and one leave must still let the group go.
 */
export class GroupHolds {
  private readonly holds = new Map<string, Set<GroupHolder>>();

  /** Number of groups held. */
  get size(): number {
    return this.holds.size;
  }

  /** The held groups, in the order they were first held. */
  ids(): string[] {
    return [...this.holds.keys()];
  }

  /** The holders of a group, or undefined when nobody holds it. */
  holdersOf(groupId: string): ReadonlySet<GroupHolder> | undefined {
    return this.holds.get(groupId);
  }

  /** Adds a holder; true when nobody held the group before. */
  hold(groupId: string, holder: GroupHolder): boolean {
    const holders = this.holds.get(groupId);
    if (holders) {
      holders.add(holder);
      return false;
    }
    this.holds.set(groupId, new Set([holder]));
    return true;
  }

  /** Removes a holder; true only when it was the last one, so the group is to be left. */
  release(groupId: string, holder: GroupHolder): boolean {
    const holders = this.holds.get(groupId);
    if (!holders?.delete(holder)) return false;
    if (holders.size > 0) return false;
    this.holds.delete(groupId);
    return true;
  }

  /**
   * Forgets a group the hub refused, with every holder, so that the next join asks again.
   * `holders` is what the refused request was made for: a group let go and held anew since
   * then is another hold and stays.
   */
  forget(groupId: string, holders: ReadonlySet<GroupHolder> | undefined): void {
    if (holders && this.holds.get(groupId) === holders) this.holds.delete(groupId);
  }

  /** Forgets every group. */
  clear(): void {
    this.holds.clear();
  }
}
