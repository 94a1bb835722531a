import { Route, Routes } from '@angular/router';
import { authGuard } from './guards/auth-guard';
import { guestGuard } from './guards/guest-guard';
import { masterAdminGuard } from './guards/master-admin-guard';
import { communityAdminGuard } from './guards/community-admin-guard';
import { customDomainGuard } from './guards/custom-domain-guard';

// Pages that are not built yet show their title; each later page replaces its entry here.
function plain(path: string, title: string, extra: Partial<Route> = {}): Route {
  const page = title
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '');
  return {
    path,
    loadComponent: () => import('./plain-page/plain-page').then((m) => m.PlainPage),
    data: { title, page },
    ...extra,
  };
}

function shell(title: string, page: string): Pick<Route, 'loadComponent' | 'data'> {
  return {
    loadComponent: () => import('./plain-shell-page/plain-shell-page').then((m) => m.PlainShellPage),
    data: { title, page },
  };
}

const appChildren: Routes = [
  {
    path: '',
    pathMatch: 'full',
    loadComponent: () => import('../community/discover/discover-page').then((m) => m.DiscoverPage),
  },
  {
    path: 'explore',
    loadComponent: () => import('../community/explore/explore-page/explore-page').then((m) => m.ExplorePage),
  },
  {
    path: 'my-communities',
    loadComponent: () =>
      import('../community/explore/my-communities-page/my-communities-page').then((m) => m.MyCommunitiesPage),
  },
  {
    path: 'community/:id',
    loadComponent: () => import('../community/home/community-home-page').then((m) => m.CommunityHomePage),
  },
  {
    path: 'community/:id/upgrade',
    loadComponent: () => import('../commerce/upgrade/upgrade-page').then((m) => m.UpgradePage),
  },
  {
    path: 'community/:id/post/:postId',
    loadComponent: () => import('../community/posts/post-view-page/post-view-page').then((m) => m.PostViewPage),
  },
  {
    path: 'community/:id/event/:eventId',
    loadComponent: () => import('../learning/events/event-view-page').then((m) => m.EventViewPage),
  },
  {
    path: 'community/:id/course/:courseId',
    loadComponent: () => import('../learning/courses/course-view/course-view-page').then((m) => m.CourseViewPage),
  },
  {
    path: 'community/:id/course/:courseId/lesson/:lessonId',
    loadComponent: () => import('../learning/courses/lesson-view/lesson-view-page').then((m) => m.LessonViewPage),
  },
  {
    path: 'community/:id/files/:folderId',
    loadComponent: () => import('../media/folder-view/folder-view-page').then((m) => m.FolderViewPage),
  },
  {
    path: 'community/:id/albums/:albumId',
    loadComponent: () => import('../media/album-gallery/album-gallery-page').then((m) => m.AlbumGalleryPage),
  },
  {
    path: 'community/:id/videos/:videoId',
    loadComponent: () => import('../media/video-player/video-player-page').then((m) => m.VideoPlayerPage),
  },
  {
    path: 'community/:id/podcasts/:episodeId',
    loadComponent: () => import('../media/podcast-player/podcast-player-page').then((m) => m.PodcastPlayerPage),
  },
  {
    path: 'community/:id/inbox',
    loadComponent: () =>
      import('../realtime/inbox/community-inbox-page/community-inbox-page').then((m) => m.CommunityInboxPage),
  },
  {
    path: 'community/:id/preferences',
    loadComponent: () =>
      import('../realtime/notifications/community-preferences-page/community-preferences-page').then(
        (m) => m.CommunityPreferencesPage,
      ),
  },
  {
    path: 'community/:id/affiliate',
    loadComponent: () => import('../commerce/affiliate/affiliate-dashboard-page').then((m) => m.AffiliateDashboardPage),
  },
  plain('community/:id/picks/:listId', 'Market Picks'),
  {
    path: 'status/:id',
    loadComponent: () => import('../community/posts/status-post-page/status-post-page').then((m) => m.StatusPostPage),
  },
  {
    path: 'profile',
    loadComponent: () => import('../people/profile-page/profile-page').then((m) => m.ProfilePage),
  },
  {
    path: 'notifications',
    loadComponent: () =>
      import('../realtime/notifications/notifications-page/notifications-page').then((m) => m.NotificationsPage),
  },
  {
    path: 'memberships',
    loadComponent: () => import('../commerce/memberships/memberships-page').then((m) => m.MembershipsPage),
  },
  {
    path: 'certificates',
    loadComponent: () =>
      import('../learning/courses/certificates-page/certificates-page').then((m) => m.CertificatesPage),
  },
  {
    path: 'admin',
    children: [
      {
        path: 'create-community',
        loadComponent: () =>
          import('../community/explore/create-community-page/create-community-page').then((m) => m.CreateCommunityPage),
      },
      {
        path: '',
        canActivate: [communityAdminGuard],
        children: [
          plain('dashboard', 'Dashboard'),
          plain('content/new', 'New Post'),
          plain('content/edit/:postId', 'Edit Post'),
          plain('content', 'Content'),
          plain('membership', 'Membership'),
          plain('members', 'Members'),
          plain('payments', 'Payments'),
          {
            path: 'chat-rooms',
            loadComponent: () => import('../realtime/chat-room-admin/chat-rooms-page').then((m) => m.ChatRoomsPage),
          },
          plain('files', 'Files'),
          plain('courses', 'Courses'),
          plain('courses/new', 'New Course'),
          plain('courses/edit/:courseId', 'Edit Course'),
          plain('courses/lesson/new/:courseId', 'New Lesson'),
          plain('courses/lesson/edit/:lessonId', 'Edit Lesson'),
          plain('events/new', 'New Event'),
          plain('events/edit/:eventId', 'Edit Event'),
          plain('events', 'Events'),
          plain('photo-albums', 'Photo Albums'),
          plain('video-library', 'Video Library'),
          plain('podcasts', 'Podcasts'),
          plain('digital-products/new', 'New Product'),
          plain('digital-products/edit/:productId', 'Edit Product'),
          plain('digital-products', 'Digital Products'),
          plain('settings', 'Settings'),
          plain('developers', 'Developers'),
          plain('linktree', 'Link Page'),
          {
            path: 'inbox',
            loadComponent: () =>
              import('../realtime/inbox/admin-inbox-page/admin-inbox-page').then((m) => m.AdminInboxPage),
          },
          plain('affiliates', 'Affiliates'),
          plain('email-members', 'Email Members'),
          plain('email-sequences', 'Email Sequences'),
          plain('email-sequences/:sequenceId', 'Email Sequence'),
          plain('welcome-pages', 'Welcome Pages'),
          plain('stock-alerts', 'Stock Alerts'),
          plain('stock-alerts/:listId', 'Stock Alert List'),
          plain('support-tickets', 'Support Tickets'),
          plain('support-tickets/:ticketId', 'Support Ticket'),
          plain('feature-requests', 'Feature Requests'),
          plain('feature-requests/:requestId', 'Feature Request'),
          plain('reported-content', 'Reported Content'),
        ],
      },
    ],
  },
];

const masterAdminChildren: Routes = [
  plain('', 'Platform Dashboard', { pathMatch: 'full' }),
  plain('blog', 'Blog Posts'),
  plain('blog/new', 'New Blog Post'),
  plain('blog/edit/:postId', 'Edit Blog Post'),
  plain('communities', 'Communities'),
  plain('onboarding-communities', 'Onboarding Communities'),
  plain('communities/:communityId/members', 'Community Members'),
  plain('communities/:communityId/content', 'Community Content'),
  plain('support-tickets', 'Support Tickets'),
  plain('support-tickets/:ticketId', 'Support Ticket'),
  plain('feature-requests', 'Feature Requests'),
  plain('feature-requests/:requestId', 'Feature Request'),
  plain('reported-content', 'Reported Content'),
];

// Every page is its own lazily loaded chunk so that the first page costs only what it shows.
export const appRoutes: Routes = [
  {
    path: '',
    pathMatch: 'full',
    canActivate: [customDomainGuard, guestGuard],
    loadComponent: () => import('./home-page/home-page').then((m) => m.HomePage),
  },
  plain('domain-not-found', 'Domain Not Found'),
  {
    path: 'login',
    canActivate: [guestGuard],
    loadComponent: () => import('./login-page/login-page').then((m) => m.LoginPage),
  },
  {
    path: 'register',
    canActivate: [guestGuard],
    loadComponent: () => import('./register-page/register-page').then((m) => m.RegisterPage),
  },
  {
    path: 'forgot-password',
    canActivate: [guestGuard],
    loadComponent: () => import('./forgot-password-page/forgot-password-page').then((m) => m.ForgotPasswordPage),
  },
  {
    path: 'reset-password',
    canActivate: [guestGuard],
    loadComponent: () => import('./reset-password-page/reset-password-page').then((m) => m.ResetPasswordPage),
  },
  {
    path: 'verify-email',
    loadComponent: () => import('./verify-email-page/verify-email-page').then((m) => m.VerifyEmailPage),
  },
  {
    path: 'unsubscribe',
    loadComponent: () => import('./unsubscribe-page/unsubscribe-page').then((m) => m.UnsubscribePage),
  },
  {
    path: 'onboarding',
    loadComponent: () => import('./onboarding-page/onboarding-page').then((m) => m.OnboardingPage),
  },
  {
    path: 'app',
    canActivate: [authGuard],
    children: appChildren,
    loadComponent: () => import('../community/shell/main-page/main-page').then((m) => m.MainPage),
  },
  {
    path: 'master-admin',
    canActivate: [authGuard, masterAdminGuard],
    children: masterAdminChildren,
    ...shell('Platform Administration', 'master-admin'),
  },
  plain('features', 'Features'),
  plain('pricing', 'Pricing'),
  plain('about', 'About'),
  plain('creators', 'Creators'),
  plain('creators/:category', 'Creators'),
  plain('communities', 'Communities'),
  plain('blog/:slug', 'Blog Post'),
  plain('blog', 'Blog'),
  plain('careers', 'Careers'),
  plain('contact', 'Contact'),
  plain('help', 'Help Center'),
  plain('privacy', 'Privacy Policy'),
  plain('terms', 'Terms of Service'),
  plain('creator-terms', 'Creator Terms'),
  plain('cookies', 'Cookie Policy'),
  plain('refund-policy', 'Refund Policy'),
  plain('download', 'Download'),
  plain('developers', 'Developers'),
  plain('developers/api', 'API Reference'),
  plain('developers/webhooks', 'Webhooks'),
  {
    path: 'c/:slug',
    loadComponent: () => import('../commerce/landing/community-profile-page').then((m) => m.CommunityProfilePage),
  },
  plain('links/:slug', 'Links'),
  {
    path: 'u/:username',
    loadComponent: () => import('../people/user-profile-page/user-profile-page').then((m) => m.UserProfilePage),
  },
  {
    path: 'user/:userId',
    loadComponent: () => import('../people/user-profile-page/user-profile-page').then((m) => m.UserProfilePage),
  },
  { path: '**', redirectTo: '' },
];
