import { NgTemplateOutlet } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { AuthService } from '../../foundation/session/auth-service';
import { readableInk } from '../../community/presentation/readable-ink';
import { ProfileFormField, SOCIAL_LINK_FIELDS, addressProblem } from '../profile-fields';
import { PictureUpload } from './picture-upload';
import { ProfileField } from './profile-field';
import { ProfileFormState } from './profile-form-state';

/** The avatar colours offered, in order. */
export const AVATAR_COLORS: readonly string[] = [
  '#5865f2',
  '#eb459e',
  '#57f287',
  '#fee75c',
  '#ed4245',
  '#3ba55c',
  '#faa61a',
  '#e67e22',
  '#9b59b6',
  '#1abc9c',
  '#e91e63',
  '#2196f3',
  '#ff5722',
  '#607d8b',
  '#00bcd4',
];

const SOCIAL_LABELS: Readonly<Record<string, readonly [label: string, placeholder: string]>> = {
  twitterHandle: ['X / Twitter', 'handle'],
  gitHubHandle: ['GitHub', 'username'],
  linkedInUrl: ['LinkedIn', 'https://linkedin.com/in/you'],
  youTubeUrl: ['YouTube', 'https://youtube.com/@you'],
  instagramHandle: ['Instagram', 'handle'],
  tikTokHandle: ['TikTok', 'handle'],
  facebookUrl: ['Facebook', 'https://facebook.com/you'],
  discordUrl: ['Discord', 'https://discord.gg/invite'],
  twitchHandle: ['Twitch', 'handle'],
  threadsHandle: ['Threads', 'handle'],
  blueskyHandle: ['Bluesky', 'handle.bsky.social'],
};

/** A text field of the form as the templates lay it out. */
interface PersonalField {
  readonly field: ProfileFormField;
  readonly label: string;
  readonly type?: string;
  readonly autocomplete?: string;
  readonly placeholder?: string;
  readonly maxLength?: number;
}

const PERSONAL_FIELDS: readonly PersonalField[] = [
  { field: 'firstName', label: 'First Name', autocomplete: 'given-name', maxLength: 100 },
  { field: 'lastName', label: 'Last Name', autocomplete: 'family-name', maxLength: 100 },
  { field: 'location', label: 'Location', placeholder: 'City, Country' },
  { field: 'website', label: 'Website', type: 'url', placeholder: 'https://example.com' },
];

/** The profile tab: pictures, public profile, personal details and social links, saved together. */
@Component({
  selector: 'app-profile-details',
  imports: [NgTemplateOutlet, PictureUpload, ProfileField],
  templateUrl: './profile-details.html',
  styleUrls: ['../people-controls.css', './profile-sections.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ProfileDetails {
  protected readonly state = inject(ProfileFormState);
  protected readonly initials = inject(AuthService).userInitials;
  protected readonly colors = AVATAR_COLORS;
  protected readonly personal = PERSONAL_FIELDS;
  protected readonly socialLinks: readonly PersonalField[] = SOCIAL_LINK_FIELDS.map((field) => ({
    field,
    label: SOCIAL_LABELS[field][0],
    placeholder: SOCIAL_LABELS[field][1],
  }));
  protected readonly profileUrlHint = computed(
    () =>
      `Your public profile URL: /u/${this.state.form().username || 'username'}. ` +
      '3-30 characters, letters, numbers, and underscores only.',
  );

  /** Template contexts are untyped; the two lists given to the field template are these. */
  protected asFields(entries: unknown): readonly PersonalField[] {
    return entries as readonly PersonalField[];
  }

  protected set(field: ProfileFormField, value: string): void {
    this.state.set(field, value);
  }

  protected invalid(field: ProfileFormField): boolean {
    return addressProblem(field, this.state.form()[field]) !== null;
  }

  protected ink(color: string): string {
    return readableInk(color);
  }

  protected submit(event: Event): void {
    event.preventDefault();
    this.state.save();
  }
}
