import { ApiResult, NumberedPage } from './api-result';
import { CommunityRole } from './community';

/** A member row of the member management page. */
export interface MemberRow {
  /** Identifier of the membership. */
  readonly id: string;
  /** The member's role. */
  readonly role?: CommunityRole;
  /** Further fields of the member management page. */
  readonly [field: string]: unknown;
}

/** A person who can be mentioned in chat. */
export interface MentionableMember {
  /** The user's identifier. */
  readonly userId?: string;
  /** Further fields read by the chat views. */
  readonly [field: string]: unknown;
}

/** Answer of the member list. */
export interface MemberListResult extends ApiResult, NumberedPage {
  /** The rows. */
  readonly members?: readonly MemberRow[];
  /** The statistics of the filter cards. */
  readonly stats?: Readonly<Record<string, unknown>>;
}

/** Answer of the mentionable members. */
export interface MentionableMembersResult extends ApiResult {
  /** The people. */
  readonly members?: readonly MentionableMember[];
}

/** Answer of one member. */
export interface MemberResult extends ApiResult {
  /** The member row. */
  readonly member?: MemberRow;
}

/** Answer carrying a member's subscription. */
export interface MemberSubscriptionResult extends ApiResult {
  /** The subscription; its fields belong to the member management page. */
  readonly subscription?: Readonly<Record<string, unknown>>;
}

/** The member revenue detail; its fields belong to the member management page. */
export interface MemberRevenueResult extends ApiResult {
  /** The detail's fields. */
  readonly [field: string]: unknown;
}

/** Filters of the member list; empty values are not sent. */
export interface MemberQuery {
  /** Search text. */
  readonly search?: string;
  /** Role filter. */
  readonly role?: number;
  /** Blocked members only. */
  readonly isBlocked?: boolean;
  /** "admins", "paid" or "newThisMonth". */
  readonly statsFilter?: 'admins' | 'paid' | 'newThisMonth';
  /** Page from 1. */
  readonly page?: number;
  /** Items per page. */
  readonly pageSize?: number;
}
